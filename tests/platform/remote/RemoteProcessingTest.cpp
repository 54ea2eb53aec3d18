#include "platform/remote/RemoteProcessing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/remote/HttpClient.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteError.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::TempDir;
using quarnet::testing::TestHost;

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
         "the certificate file /nonexistent/ca.pem is not a file"},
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

}  // namespace
}  // namespace zandrel::remote
