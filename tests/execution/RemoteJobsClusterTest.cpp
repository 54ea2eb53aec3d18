// The tool's submission with the host family's real components, on the
// local Slurm cluster: what the user sees and what the history records on
// each path of a submission.
#include <gtest/gtest.h>

#include <fstream>

#include "execution/RemoteJobSubmitter.h"
#include "execution/ServerRemoteComponents.h"
#include "platform/remote/ExecutionTime.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/GdalReadBack.h"
#include "tests/support/LocalCluster.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/RemoteTestSetup.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

namespace fs = std::filesystem;
using namespace quarnet::testing;

const LocalCluster& Cluster() { return LocalCluster::Get(); }

// The scheduling dialog as a user answers it: a time (empty: Cancel), and
// maybe another connection.
class AnsweredScheduling final : public SchedulingDialog {
public:
    // The counter is a reference to the fixture's, since the dialog is handed over by unique_ptr
    // and may be gone when the test looks at the count.
    AnsweredScheduling(std::string time, std::string connection, int& shown)
        : time_(std::move(time)), changeTo_(std::move(connection)), shown_(shown) {}
    void SetConnection(const std::string& connection) override { connection_ = connection; }
    // With changeTo_ set, the connection passed in is ignored: SetConnection("local") and
    // changeTo_ "second" answer "second".
    std::string Connection() const override { return changeTo_.empty() ? connection_ : changeTo_; }
    void Show() override { ++shown_; }
    std::string ExecutionTime() const override { return time_; }

private:
    std::string time_, changeTo_, connection_;
    int& shown_;
};

class RemoteJobsClusterTest : public ::testing::Test {
protected:
    // The cluster check comes first because the connection added next takes its data from the
    // cluster. The second argument of ProcessRemotely turns the scheduling dialog on; tests that
    // need it call this again.
    void SetUp() override {
        QUARNET_REQUIRE_CLUSTER();
        setup_.AddClusterConnection();
        setup_.ProcessRemotely(true, false);
    }
    int Submit(const std::vector<std::string>& requests) {
        // Each call builds a new submitter, so no state passes from one submission to the next.
        // The dialog factory reads answer_ and changeTo_ when it is called, so a test may set them
        // right up to Submit.
        auto submitter = CreateRemoteSubmitter(
            setup_.host.settings, setup_.host.registry, boxes_,
            [this] { return std::make_unique<AnsweredScheduling>(answer_, changeTo_, schedulingShown_); },
            std::string(QUARNET_BIN_DIR) + "/../lib");
        // Cleared so that an id seen after a failed submission cannot be that of an earlier job.
        requestId_ = 0;
        return submitter->SubmitRemoteJob("Project", engine_, requests, ResText(21), {}, requestId_);
    }
    // The output name becomes a dataset in the workspace, so a test can look there for whether the
    // job ran.
    std::string Request(const std::string& output) const {
        return "Grid " + setup_.input.string() + " " + (setup_.workspace / output).string() + " " + setup_.prj.string() +
               " Nearest # # #";
    }

    TempDir dir_;
    // Needs dir_ above it: the folder must exist before the setup is built in it and is removed
    // after the setup is gone.
    RemoteTestSetup setup_{dir_.Path()};
    RecordingMessageBoxService boxes_;
    FakeEngine engine_;
    std::string answer_, changeTo_;
    int schedulingShown_ = 0;
    long requestId_ = 0;
};

// "Schedule Jobs" 0: no dialog, the job starts at once, the history carries
// the time of submission; the job is named after the title; POSIX paths,
// two in a line, are sent as they are without asking the engine.
TEST_F(RemoteJobsClusterTest, WithoutSchedulingTheJobRunsAtOnceUnderTheTitlesName) {
    // Taken before the submission, so the time in the history cannot be earlier.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(Submit({Request("remote")}), 0) << (boxes_.Shown().empty() ? "" : boxes_.Last().text);
    EXPECT_EQ(schedulingShown_, 0);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_TRUE(engine_.lines.empty()) << "no drive paths here: nothing to ask the engine";
    // An ASSERT, since waiting for the end of a job without a valid id makes no sense.
    ASSERT_GT(requestId_, 0);
    EXPECT_EQ(Cluster().WaitForEnd(requestId_), "COMPLETED");
    EXPECT_FALSE(CountCellsWithGdal(setup_.workspace / "remote").empty());

    const std::string history = setup_.History();
    const std::string start = std::to_string(requestId_) + ",Quarnet,";
    ASSERT_EQ(history.rfind(start, 0), 0u) << history;
    // The time fills 19 characters, as "2001-01-01 10:00:00" does. With fixed widths and the year
    // first, comparing the text compares the times. The rest must then match to the end, which
    // also shows that one line was written.
    EXPECT_GE(history.substr(start.size(), 19), zandrel::remote::ExecutionTime::LocalText(before));
    EXPECT_EQ(history.substr(start.size() + 19), ",Scheduled,local\r\n");
    const std::string shown = RunCommand(Cluster().WithConf("scontrol show job -o " + std::to_string(requestId_))).output;
    // The blank after the title belongs to the check: with -o the fields of a job stand on one
    // line parted by blanks, so it proves that the name ends there.
    EXPECT_NE(shown.find("JobName=Zandrel Job - Quarnet "), std::string::npos) << shown;
}

TEST_F(RemoteJobsClusterTest, AScheduledJobGoesToTheConnectionTheDialogLeft) {
    setup_.AddClusterConnection("second");
    // Selects "local" explicitly, so the "second" found in the history can come from the dialog's
    // answer alone.
    setup_.tool.SelectServer("local");
    setup_.ProcessRemotely(true, true);
    // An hour ahead leaves the job waiting for its begin time while the test looks at it.
    const std::string later = zandrel::remote::ExecutionTime::LocalText(std::time(nullptr) + 3600);
    answer_ = later;
    changeTo_ = "second";
    ASSERT_EQ(Submit({Request("later")}), 0) << (boxes_.Shown().empty() ? "" : boxes_.Last().text);
    EXPECT_EQ(schedulingShown_, 1);
    EXPECT_EQ(Cluster().StateAndReason(requestId_), "PENDING BeginTime");
    EXPECT_EQ(setup_.History(), std::to_string(requestId_) + ",Quarnet," + later + ",Scheduled,second\r\n");
    std::string reason;
    // Without this the job would stay in the queue and start after the test's folder is gone.
    EXPECT_EQ(setup_.tool.CancelJob(requestId_, reason), 0) << reason;
}

// Each way a submission fails: the message (or none), result 2, nothing on
// the cluster, nothing in the history.
TEST_F(RemoteJobsClusterTest, EachFailureOfASubmission) {
    std::string badToken = Cluster().Token();
    // The last character is swapped for one that surely differs: "A" becomes "B", anything else
    // becomes "A".
    badToken.back() = badToken.back() == 'A' ? 'B' : 'A';
    // The arrange functions do not run here but in the loop below, each after the setup was put
    // back to a working one.
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* message;  // empty: none
    } cases[] = {
        {"no server chosen", [&] { setup_.tool.RemoveConnection("local"); },
         "Error locating the selected Geoprocessing server connection information.\r\n"
         "Select a server from the Remote Processing dialog and try again."},
        {"scheduling cancelled",
         [&] {
             setup_.ProcessRemotely(true, true);
             answer_ = "";
         },
         ""},
        {"a token the server refuses", [&] { setup_.AddClusterConnection("local", badToken); },
         "The token was refused by the server.\r\nEnter a new token for the connection in the Remote Processing tool.\r\n"
         "The server says: Zero Bytes were transmitted or received"},
        {"a user the server has no account for",
         [&] {
             // The token is made out for the same unknown user, so what gets refused is the
             // account and not a mismatch between user and token.
             setup_.tool.AddConnection({"local", Cluster().Url(), Cluster().Partition(), "zandrel-nosuchuser", ""},
                                       Cluster().TokenFor("zandrel-nosuchuser"));
         },
         "The user login was refused by the server.\r\nCheck the user of the connection in the Remote Processing tool.\r\n"
         "The server says: Invalid user id"},
        {"a partition the server does not have",
         [&] {
             setup_.tool.AddConnection({"local", Cluster().Url(), "nosuchpartition", Cluster().User(), ""}, "");
         },
         "The server instance (partition) was not found.\r\nCheck the partition of the connection.\r\n"
         "The server says: Invalid partition name specified"},
        {"an address where nothing answers",
         [&] { setup_.tool.AddConnection({"local", "http://127.0.0.1:1", "", Cluster().User(), ""}, Cluster().Token()); },
         "Nothing answered at the server's address, or its scheduler is not running.\r\nCheck the server address of the "
         "connection; if it is right, ask the cluster's administrator to start its scheduler and REST daemon.\r\n"
         "nothing answered at http://127.0.0.1:1: check the server's address and port"},
        {"a time the scheduling dialog let pass that is gone",
         [&] {
             // The dialog must be switched on here, or answer_ would not be asked for and the job
             // would start at once.
             setup_.ProcessRemotely(true, true);
             answer_ = "2001-01-01 10:00:00";
         },
         "The execution time is in the past.\r\nChoose a later time in the scheduling dialog.\r\n"
         "the execution time is 2001-01-01 10:00:00"},
    };
    for (const auto& c : cases) {
        // The order counts: first a working connection without scheduling, then the one thing the
        // case breaks. This also brings back "local" after the first case removed it. The boxes
        // are cleared so that the count below belongs to this case.
        setup_.AddClusterConnection();
        setup_.ProcessRemotely(true, false);
        boxes_.Clear();
        c.arrange();
        EXPECT_EQ(Submit({Request("never")}), 2) << c.name;
        if (*c.message == '\0') {
            // The text after << is evaluated only when the check fails, so Last() is not asked for
            // a box that does not exist.
            EXPECT_TRUE(boxes_.Shown().empty()) << c.name << ": " << boxes_.Last().text;
        } else {
            // Stops here when no box came, because the lines below read the last one.
            ASSERT_EQ(boxes_.Shown().size(), 1u) << c.name;
            EXPECT_EQ(boxes_.Last().text, c.message) << c.name;
            EXPECT_EQ(boxes_.Last().text.find(Cluster().Token()), std::string::npos) << c.name;
        }
        // The history is not reset between cases, so a line written by an earlier failure would
        // show here too.
        EXPECT_EQ(setup_.History(), "") << c.name;
        // The time is refused by the job object itself, before anything is
        // sent; the partition by the server.
        const std::string name = c.name;
        // These two checks pick their case by a word in its name: "time" and "partition" each
        // occur in one name. Renaming a case can drop its check without a failure, and a new name
        // with either word gains one.
        if (name.find("time") != std::string::npos) EXPECT_EQ(boxes_.Last().title, "Remote processing") << c.name;
        if (name.find("partition") != std::string::npos) {
            EXPECT_EQ(boxes_.Last().title, "Geoprocessing server error") << c.name;
        }
    }
    EXPECT_EQ(RunCommand(Cluster().WithConf("squeue -h -o %j")).output.find("never"), std::string::npos);
    EXPECT_FALSE(fs::exists(setup_.workspace / "never"));
}

}  // namespace
}  // namespace quarnet
