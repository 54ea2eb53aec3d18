/*
 * Drives RemoteJobs with a fake engine, dialog, job object and password converter, but with real
 * settings and a real history file in a temporary folder. The fixture stores one connection,
 * "main", and two shared drives. Submit then sends requests through the whole path: drive paths
 * are turned into network paths, the dialog is asked for a time, and the job object gets the
 * connection and the commands. The fakes write what they receive into one Recorded, which the
 * tests read afterwards together with the message boxes and the history.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "common/NumberService.h"
#include "datasets/ToolSettings.h"
#include "execution/RemoteComponents.h"
#include "execution/RemoteJobs.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using Lines = std::vector<std::string>;

// Answers the drive query from a table of shared drives.
class UncEngine final : public vel::VelAutomationServer {
public:
    int Command(vel::MessageList*, const std::string& line) override {
        queries.push_back(line);
        // The query ends in the drive and a bracket, as in "convertdrive2unc D:\]": of the last
        // four characters the first three are the key "D:\". A line shorter than four characters
        // would make substr throw.
        const std::string drive = line.substr(line.size() - 4, 3);
        const auto found = shares.find(drive);
        // A drive without a share comes back unchanged, which RemoteJobs has to take as "not
        // shared".
        value = found == shares.end() ? drive : found->second;
        return 0;
    }
    // Gives the answer of the latest Command whatever name is asked for, so a query must be read
    // before the next one is sent.
    std::string GetVariable(const std::string&) override { return value; }
    std::map<std::string, std::string> shares;
    Lines queries;
    std::string value;
};

// The caFile text "(not set)" tells a setter that was not called from one called with an empty
// name.
struct Recorded {
    std::string serverName, instance, engineKind, login, password, title, caFile = "(not set)";
    Lines commands;
    bool showedScheduling = false;
};

class FakeScheduling final : public SchedulingDialog {
public:
    FakeScheduling(Recorded& r, std::string time) : r_(r), time_(std::move(time)) {}
    void SetConnection(const std::string& c) override { connection_ = c; }
    std::string Connection() const override { return connection_; }
    void Show() override { r_.showedScheduling = true; }
    std::string ExecutionTime() const override { return time_; }

private:
    Recorded& r_;
    std::string time_, connection_;
};

class FakeJob final : public ServerJob {
public:
    FakeJob(Recorded& r, int status) : r_(r), status_(status) {}
    void SetServerName(const std::string& v) override { r_.serverName = v; }
    void SetServerInstance(const std::string& v) override { r_.instance = v; }
    void SetEngineKind(const std::string& v) override { r_.engineKind = v; }
    void SetUserLogin(const std::string& v) override { r_.login = v; }
    void SetUserPassword(const std::string& v) override { r_.password = v; }
    void SetCertificateAuthority(const std::string& v) override { r_.caFile = v; }
    int SubmitJob(long& id, const Lines& commands, std::string&, const std::string& title) override {
        r_.commands = commands;
        r_.title = title;
        // An id is given even when status_ reports a failure, so a test can see that the status
        // decides about the history and not the id.
        id = 4711;
        return status_;
    }

private:
    Recorded& r_;
    int status_;
};

class FakeConverter final : public PasswordConverter {
public:
    // The prefix marks a password that went through the converter; a stored value passed on
    // directly would lack it.
    std::string Net2Mem(const std::string& stored) override { return "plain-of-" + stored; }
};

// Time and status are read when a dialog or job is created, so changing them affects the next
// submission. Recorded is shared by all of these objects and is not reset between submissions.
class FakeComponents final : public RemoteComponents {
public:
    std::unique_ptr<SchedulingDialog> CreateSchedulingDialog() override {
        return std::make_unique<FakeScheduling>(recorded, executionTime);
    }
    std::unique_ptr<ServerJob> CreateServerJob() override { return std::make_unique<FakeJob>(recorded, status); }
    std::unique_ptr<PasswordConverter> CreatePasswordConverter() override { return std::make_unique<FakeConverter>(); }
    Recorded recorded;
    std::string executionTime = "2027-01-05 22:00:00";
    int status = 0;
};

class RemoteJobsTest : public ::testing::Test {
protected:
    // The "Personal" folder is where the history file is written, so it is pointed into the
    // temporary folder, where History() reads it. The selected server "main" names the section
    // "Dorvix-main" that holds the connection.
    RemoteJobsTest() {
        store_.CreateKeyPath("\\HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
        store_.SetValue("\\HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                        "Personal", (dir_ / "docs").string());
        settings_.Write("Dorvix", "SelectedServer", "main");
        settings_.Write("Dorvix-main", "Server Name", "gis1");
        settings_.Write("Dorvix-main", "Server Instance", "5151");
        settings_.Write("Dorvix-main", "User Login", "ana");
        settings_.Write("Dorvix-main", "Password", "s3cret-stored");
        engine_.shares = {{"C:\\", "\\\\ws7\\c\\"}, {"D:\\", "\\\\ws7\\d\\"}};
    }
    int Submit(const Lines& requests, const Lines& locks = {}) {
        long id = 0;
        const int result = jobs_.SubmitRemoteJob("Project", engine_, requests, ResText(21), locks, id);
        requestId_ = id;
        return result;
    }
    std::string History() {
        // Binary mode keeps the CR LF ends for comparison. A file that does not exist reads as an
        // empty string, the same as an empty history.
        std::ifstream in(dir_ / "docs" / "DorvixJobs.zdr", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir_;
    TestHost host_{dir_ / "registry", "3"};
    zandrel::registry::SqliteRegistryStore& store_ = host_.store;
    RegistryAccess& registry_ = host_.registry;
    ToolSettings& settings_ = host_.settings;
    RecordingMessageBoxService boxes_;
    FakeComponents components_;
    UncEngine engine_;
    // Declared after everything it is built from, so those objects exist before it and outlive it.
    RemoteJobs jobs_{components_, settings_, registry_, boxes_};
    long requestId_ = 0;
};

TEST_F(RemoteJobsTest, AJobCarriesPrecisionRequestsAndLocksWithNetworkPaths) {
    EXPECT_EQ(Submit({"Grid C:\\d\\dem D:\\o\\dem C:\\p.prj # # # #"}, {"LOCKMANAGER D:\\o\\dem SET WRITE"}), 0);
    EXPECT_EQ(requestId_, 4711);
    EXPECT_EQ(components_.recorded.commands,
              (Lines{"LOCKMANAGER \\\\ws7\\d\\o\\dem SET WRITE", "Precision Single Highest",
                     "Project Grid \\\\ws7\\c\\d\\dem \\\\ws7\\d\\o\\dem \\\\ws7\\c\\p.prj # # # #",
                     "LOCKMANAGER \\\\ws7\\d\\o\\dem CLEAR WRITE"}));
    // One from the SET line, three from the request and one from the CLEAR line make five: the
    // CLEAR line is added before the paths are converted, and a drive asked once is asked again.
    // The lock comes first, so D is the first query.
    EXPECT_EQ(engine_.queries.size(), 5u) << "one query per drive path";
    EXPECT_EQ(engine_.queries[0], "&s .uncpath [show convertdrive2unc D:\\]");
    EXPECT_EQ(engine_.queries[1], "&s .uncpath [show convertdrive2unc C:\\]");
    EXPECT_EQ(components_.recorded.title, "Zandrel Job - Quarnet");
    EXPECT_TRUE(components_.recorded.showedScheduling);
    EXPECT_EQ(components_.recorded.serverName, "gis1");
    EXPECT_EQ(components_.recorded.engineKind, "VEL");
    EXPECT_EQ(components_.recorded.password, "plain-of-s3cret-stored");
    EXPECT_EQ(History(), "4711,Quarnet,2027-01-05 22:00:00,Scheduled,main\r\n");
    for (const auto& command : components_.recorded.commands) EXPECT_EQ(command.find("s3cret"), std::string::npos);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A connection's certificate file goes to the job object; none leaves the system's.
TEST_F(RemoteJobsTest, TheConnectionsCertificateFileGoesToTheJob) {
    EXPECT_EQ(Submit({"Grid /d/dem /o/dem /p.prj"}), 0);
    // Empty and not "(not set)": the setter is called even for a connection without a certificate
    // file.
    EXPECT_EQ(components_.recorded.caFile, "");
    settings_.Write("Dorvix-main", "CA File", "/etc/gis1/ca.pem");
    EXPECT_EQ(Submit({"Grid /d/dem /o/dem /p.prj"}), 0);
    EXPECT_EQ(components_.recorded.caFile, "/etc/gis1/ca.pem");
}

TEST_F(RemoteJobsTest, WithoutSchedulingTheHistoryCarriesTheSubmissionTime) {
    settings_.Write("Dorvix", "Schedule Jobs", "0");
    EXPECT_EQ(Submit({"Grid /d/dem /o/dem /p.prj"}), 0);
    EXPECT_FALSE(components_.recorded.showedScheduling);
    const std::string history = History();
    // The time is that of the run, so just its first two digits can be given here.
    EXPECT_EQ(history.rfind("4711,Quarnet,20", 0), 0u);
    EXPECT_NE(history.find(",Scheduled,main\r\n"), std::string::npos);
    EXPECT_EQ(history.find("s3cret"), std::string::npos);
}

TEST_F(RemoteJobsTest, RefusalsGiveTwo) {
    // The engine now answers "D:\" for D, and the submission stops before the job object gets any
    // commands.
    engine_.shares.erase("D:\\");
    EXPECT_EQ(Submit({"Grid C:\\a D:\\b C:\\p.prj"}), 2);
    EXPECT_EQ(boxes_.Last().text, "Unable to send request to server.\r\nMake sure that your local drive is shared.");
    EXPECT_TRUE(components_.recorded.commands.empty()) << "nothing submitted";

    components_.executionTime = "";
    // From here on the paths have no drive letter, so the missing share no longer plays a part.
    // The box count stays at one, left from the refusal above, since cancelling is the user's own
    // choice.
    EXPECT_EQ(Submit({"Grid /a /b /p.prj"}), 2) << "scheduling cancelled";
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "without a message";

    components_.executionTime = "2027-01-05 22:00:00";
    components_.status = -101;
    EXPECT_EQ(Submit({"Grid /a /b /p.prj"}), 2);
    EXPECT_EQ(boxes_.Last().title, "Geoprocessing server error");
    EXPECT_EQ(boxes_.Last().text.find("s3cret"), std::string::npos);
    // Another status gives another text, so the message depends on the code the job object
    // returns.
    components_.status = -65;
    Submit({"Grid /a /b /p.prj"});
    EXPECT_EQ(boxes_.Last().text, "The server did not answer in time.\r\n");

    settings_.Write("Dorvix", "SelectedServer", "-99");
    EXPECT_EQ(Submit({"Grid /a /b /p.prj"}), 2);
    EXPECT_EQ(boxes_.Last().text, "Error locating the selected Geoprocessing server connection information.\r\n"
                                  "Select a server from the Remote Processing dialog and try again.");
    // Covers all five submissions above, including the two where the job object returned an id
    // together with a failing status.
    EXPECT_EQ(History(), "");
}

}  // namespace
}  // namespace quarnet
