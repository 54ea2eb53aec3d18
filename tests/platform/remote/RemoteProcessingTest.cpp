#include "platform/remote/RemoteProcessing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/host/SettingNames.h"
#include "platform/remote/CertificateFile.h"
#include "platform/remote/HttpClient.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteError.h"
#include "tests/support/StubHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::TempDir;
using quarnet::testing::TestHost;

// A cluster's self-signed certificate, and its public key.
constexpr const char* kCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBijCCATGgAwIBAgIUOc9pZtj19+xOJ6M+7TJQBgaieBgwCgYIKoZIzj0EAwIw\n"
    "GjEYMBYGA1UEAwwPY2x1c3Rlci5leGFtcGxlMCAXDTI3MDEwMzE2MTczN1oYDzIx\n"
    "MjYxMjEwMTYxNzM3WjAaMRgwFgYDVQQDDA9jbHVzdGVyLmV4YW1wbGUwWTATBgcq\n"
    "hkjOPQIBBggqhkjOPQMBBwNCAASo3reIX7VnHJDrT1J70YNVhwSFauiHDMfPBq3r\n"
    "LpTnk640X2ACsSEYkqw7pL6RPKmQHmxa9hUi+TdgD1nSQ6Tzo1MwUTAdBgNVHQ4E\n"
    "FgQUXi+2D62Dtz3sXNhkmRNO8xj0Y4YwHwYDVR0jBBgwFoAUXi+2D62Dtz3sXNhk\n"
    "mRNO8xj0Y4YwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNHADBEAiAx550K\n"
    "AgiLUAzvFSd2sZacd3KUyVwpjxYgk3At/Ux+cwIgGYdgYyYX36VMQm/CxOq6kq4R\n"
    "v5SRPCt2ADwPsyrYRjY=\n"
    "-----END CERTIFICATE-----\n";
constexpr const char* kPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEqN63iF+1ZxyQ609Se9GDVYcEhWro\n"
    "hwzHzwat6y6U55OuNF9gArEhGJKsO6S+kTypkB5sWvYVIvk3YA9Z0kOk8w==\n"
    "-----END PUBLIC KEY-----\n";

// The certificate with its third line left out: its DER is cut short.
std::string CutShort(const std::string& pem) {
    const std::size_t second = pem.find('\n', pem.find('\n') + 1);
    return pem.substr(0, second + 1) + pem.substr(pem.find('\n', second + 1) + 1);
}

class RemoteProcessingTest : public ::testing::Test {
protected:
    TempDir dir_;
    TestHost host_{dir_ / "store", "31337"};
    const std::string instanceKey_ = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\31337";
    PasswordConverter converter_{UserKeyFile(dir_ / "key")};
    HttpClient http_;
    RemoteProcessing tool_{host_.store, converter_, http_, instanceKey_};
};

TEST_F(RemoteProcessingTest, AConnectionIsStoredWithItsTokenProtected) {
    tool_.AddConnection({"local", "http://127.0.0.1:6820", "batch", "ana", ""}, "tok.en.value");
    const std::string stored = host_.settings.Read("Dorvix-local", "Password", "-99");
    EXPECT_TRUE(PasswordConverter::IsProtected(stored));
    EXPECT_EQ(stored.find("tok.en.value"), std::string::npos);
    EXPECT_EQ(converter_.Net2Mem(stored), "tok.en.value");
    EXPECT_EQ(host_.settings.Read("Dorvix", "SelectedServer", "-99"), "local") << "the first one is selected";

    tool_.AddConnection({"LOCAL", "http://127.0.0.1:7000", "debug", "ana", ""}, "");
    ASSERT_EQ(tool_.Settings().connections.size(), 1u) << "the same name, in any case, changes it";
    EXPECT_EQ(host_.settings.Read("Dorvix-local", "Server Name", "-99"), "http://127.0.0.1:7000");
    EXPECT_EQ(converter_.Net2Mem(host_.settings.Read("Dorvix-local", "Password", "-99")), "tok.en.value")
        << "an empty token keeps the stored one";

    tool_.AddConnection({"second", "https://hpc:6820", "", "ana", ""}, "other");
    tool_.SelectServer("second");
    tool_.SetScheduleJobs(false);
    tool_.SetProcessRemotely(true);
    EXPECT_EQ(host_.settings.Read("Dorvix", "SelectedServer", "-99"), "second");
    EXPECT_EQ(host_.settings.Read("Dorvix", "Schedule Jobs", "1"), "0");
    EXPECT_EQ(host_.settings.Read("Dorvix", "ProcessRemotely", "-1"), "1");
    tool_.RemoveConnection("second");
    EXPECT_EQ(host_.settings.Read("Dorvix", "SelectedServer", "-99"), "-99") << "no server chosen now";
    EXPECT_EQ(host_.settings.Read("Dorvix-second", "Server Name", "-99"), "-99");
    EXPECT_EQ(RemoteSettings::Load(host_.store).connections.size(), 1u) << "kept for the user too";
}

TEST_F(RemoteProcessingTest, RefusedFieldsNameThemselvesAndChangeNothing) {
    const struct {
        const char* name;
        ServerConnection connection;
        std::string token;
        const char* says;
    } cases[] = {
        {"no name", {"", "http://h:1", "", "ana", ""}, "t", "needs a name"},
        {"a comma in the name", {"a,b", "http://h:1", "", "ana", ""}, "t", "letters, digits"},
        {"not an address", {"c", "h:6820", "", "ana", ""}, "t", "the server name h:6820 is not an http"},
        {"no user", {"c", "http://h:1", "", " ", ""}, "t", "needs a user login"},
        {"a line break in the partition", {"c", "http://h:1", "a\nb", "ana", ""}, "t", "partition holds a control"},
        {"a blank in the token", {"c", "http://h:1", "", "ana", ""}, "a b", "the token holds blanks"},
        {"a new connection without a token", {"c", "http://h:1", "", "ana", ""}, "", "needs a token"},
        {"a certificate file by a relative path", {"c", "https://h:1", "", "ana", "", "ca.pem"}, "t",
         "the certificate file ca.pem is not a file given by its full path"},
        {"a certificate file that is not there", {"c", "https://h:1", "", "ana", "", "/nonexistent/ca.pem"}, "t",
         "the certificate file /nonexistent/ca.pem cannot be opened: No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            tool_.AddConnection(c.connection, c.token);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const RemoteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
    EXPECT_TRUE(tool_.Settings().connections.empty());
    EXPECT_THROW(tool_.SelectServer("nowhere"), RemoteError);
    EXPECT_THROW(tool_.RemoveConnection("nowhere"), RemoteError);
}

// A connection's certificate file is checked as the TLS library will load
// it, when the connection is added or changed: anything but a regular file
// of PEM blocks that all parse, one of them a certificate at least, is
// refused naming the file, and the connection keeps the file it had.
TEST_F(RemoteProcessingTest, ACertificateFileMustHoldACertificateThatParses) {
    const std::string certificate = kCertificate;
    const struct {
        const char* name;
        std::string content;  // of a regular file
        const char* says;     // after the file's name; empty: taken
    } cases[] = {
        {"the cluster's certificate", certificate, ""},
        {"a bundle with words around its certificates", "# cluster CA\n" + certificate + "\n" + certificate + "# end\n", ""},
        {"a text file", "https://hpc:6820\n", " holds no PEM certificate"},
        {"an empty file", "", " holds no PEM certificate"},
        {"the public key in place of the certificate", kPublicKey, " holds no PEM certificate"},
        {"a certificate cut short", CutShort(certificate), " holds a PEM block that does not parse"},
        {"a good certificate and a broken one", certificate + CutShort(certificate),
         " holds a PEM block that does not parse"},
        {"a certificate at the end of a file of the largest size",
         std::string(kLargestCertificateFileBytes - certificate.size(), '\n') + certificate, ""},
        {"one byte more", std::string(kLargestCertificateFileBytes - certificate.size() + 1, '\n') + certificate,
         " is too large for a file of certificates: it holds more than 4194304 bytes"},
    };
    std::string kept;
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = (dir_ / ("ca-" + std::to_string(++n) + ".pem")).string();
        std::ofstream(file, std::ios::binary) << c.content;
        try {
            tool_.AddConnection({"c", "https://hpc:6820", "", "ana", "", file}, "t");
            EXPECT_EQ(std::string(c.says), "") << c.name << ": taken";
            kept = file;
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.what(), "the certificate file " + file + c.says) << c.name;
        }
        ASSERT_NE(tool_.Settings().Find("c"), nullptr) << c.name;
        EXPECT_EQ(tool_.Settings().Find("c")->caFile, kept) << c.name;
    }

    // Not regular files: a FIFO is refused without waiting for a writer.
    const std::string fifo = (dir_ / "ca.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {fifo, dir_.Path().string()}) {
        try {
            tool_.AddConnection({"c", "https://hpc:6820", "", "ana", "", file}, "");
            ADD_FAILURE() << file << ": taken";
        } catch (const RemoteError& e) {
            EXPECT_EQ(e.what(), "the certificate file " + file + " is not a regular file");
        }
    }
    EXPECT_EQ(tool_.Settings().Find("c")->caFile, kept);
}

// Slurm forgets a job minutes after its end. The end the tool saw, else the
// one the job's tasks left in its folder, still shows after that: a job
// seen completed, an unseen one whose engine failed, an unseen array with a
// task Slurm stopped, and one that left nothing to tell by.
TEST_F(RemoteProcessingTest, AJobsEndOutlivesSlurmForgettingIt) {
    quarnet::testing::StubHttpServer server;
    const auto documents = dir_ / "documents";
    const auto jobs = documents / "DorvixJobs";
    host_.store.CreateKeyPath(quarnet::settings::kShellFoldersKey);
    host_.store.SetValue(quarnet::settings::kShellFoldersKey, quarnet::settings::kPersonal, documents.string());
    tool_.AddConnection({"local", server.Url(), "batch", "ana", ""}, "tok.en.value");
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::app | std::ios::binary) << text;
    };
    write(documents / "DorvixJobs.zdr", "11,Seen, done,1/3/2027 6:00:00 PM,Scheduled,local\r\n");
    server.Answer(200, R"({"jobs":[{"job_state":"COMPLETED"}]})");
    ASSERT_EQ(tool_.Jobs().at(0).state.state, "COMPLETED");

    write(documents / "DorvixJobs.zdr", "12,Failed,1/3/2027 6:01:00 PM,Scheduled,local\r\n"
                                        "13,Stopped,1/3/2027 6:02:00 PM,Scheduled,local\r\n"
                                        "14,Silent,1/3/2027 6:03:00 PM,Scheduled,local\r\n");
    write(jobs / "job-a" / "commands.vel", "");
    write(jobs / "job-a" / "job-12.out", "");
    write(jobs / "job-a" / "exit-1.txt", "2\n");
    for (const char* file : {"task-1.vel", "task-2.vel", "job-13_1.out", "job-13_2.out"}) write(jobs / "job-b" / file, "");
    write(jobs / "job-b" / "exit-1.txt", "0\n");
    write(jobs / "job-b" / "exit-2.txt", "cancelled\n");
    write(jobs / "job-c" / "commands.vel", "");
    write(jobs / "job-c" / "job-14.out", "");
    server.Answer(500, R"({"errors":[{"description":"Unable to find JobId","error_number":2017,"error":"Invalid job id specified"}]})");
    const std::vector<std::pair<long, std::string>> expected = {
        {11, "COMPLETED"}, {12, "FAILED"}, {13, "CANCELLED"}, {14, ""}};
    for (const bool foldersGone : {false, true}) {
        if (foldersGone) std::filesystem::remove_all(jobs);
        const auto rows = tool_.Jobs();
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].record.requestId, expected[i].first);
            EXPECT_EQ(rows[i].state.state, expected[i].second) << "job " << expected[i].first << ", folders gone " << foldersGone;
            EXPECT_EQ(rows[i].problem, expected[i].second.empty() ? "the server no longer lists the job" : "");
        }
    }
    EXPECT_EQ(ReadJobHistory(documents / "DorvixJobs.zdr").at(0).title, "Seen, done") << "the history itself is as it was";
}

}  // namespace
}  // namespace zandrel::remote
