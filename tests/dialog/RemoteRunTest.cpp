// A run of the dialog's requests (RunProject) when the settings say remote:
// the submitter is made for it and gets the requests with their data locks.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/BatchGridModel.h"
#include "execution/ProgressWindow.h"
#include "execution/RemoteJobSubmitter.h"
#include "execution/RunResultReporter.h"
#include "platform/engine/api/MessageList.h"
#include "request/ProjectRun.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;

// Builds a one-row batch grid, turns it into requests and passes them to RunProject with recording
// fakes in place of the services. Run() does this for both tests, which differ only in whether the
// remote setting was written beforehand. Afterwards they compare the returned result with what
// sent_, engine_ and boxes_ have collected.
class RemoteRunTest : public ::testing::Test {
protected:
    ProjectRunResult Run(bool withSubmitter) {
        const std::string in = (dir_ / "d" / "dem").string(), out = (dir_ / "o" / "demgeo").string();
        BatchGridModel grid;
        // The four empty values at the end come out as the four "#" in the Project line that the
        // first test expects.
        grid.AddRowValues({"Grid", in, out, "/p.prj", "", "", "", ""});
        const auto requests = grid.ReturnBatchCommands(grid.ColCount(), 1);
        std::function<std::unique_ptr<RemoteJobSubmitter>()> submitter;
        // The submitter writes into the fixture's sent_, so the lines can still be read after
        // RunProject returns; 77 is the request ID the message shows.
        if (withSubmitter) submitter = [this] { return std::make_unique<RecordingSubmitter>(sent_, 77); };
        return RunProject({RunServices{boxes_, progress_, reporter_, host_.settings, host_.registry, host_.numbers,
                                       submitter, nullptr, nullptr, "/nowhere/engine"},
                           engine_, messages_, {grid.Rows().begin(), grid.Rows().end()}, &grid, *requests});
    }

    TempDir dir_;
    // Members initialize in declaration order: host_ needs dir_, and progress_ and reporter_ need
    // host_ and the fakes above them.
    TestHost host_{dir_ / "store"};
    RecordingMessageBoxService boxes_;
    FakeProgress progressView_;
    ProgressWindow progress_{progressView_, host_.settings};
    FakeOutput output_;
    FakePointer pointer_;
    RunResultReporter reporter_{boxes_, output_, pointer_, host_.settings};
    FakeEngine engine_;
    vel::MessageList messages_;
    Lines sent_;
};

TEST_F(RemoteRunTest, ARemoteRunHandsTheRequestsAndTheirLocksToTheSubmitter) {
    host_.settings.Write("Dorvix", "ProcessRemotely", "1");
    EXPECT_EQ(Run(true).result, 0);
    // Run() keeps its paths local, so they are built again here and must match its own.
    const std::string in = (dir_ / "d" / "dem").string(), out = (dir_ / "o" / "demgeo").string();
    EXPECT_EQ(sent_, (Lines{"Project Grid " + in + " " + out + " /p.prj # # # #", "LOCKMANAGER " + in + " SET READ",
                            "LOCKMANAGER " + out + " SET WRITE", "LOCKMANAGER /p.prj SET READ"}));
    EXPECT_TRUE(engine_.lines.empty()) << "nothing runs here";
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text.rfind("Your job (request ID# 77) is being processed remotely.", 0), 0u);
}

TEST_F(RemoteRunTest, WithoutAnEngineOrARemoteSettingTheWarningShowsOnce) {
    // A submitter is on offer here too; without the setting it receives nothing and the result is
    // 2.
    EXPECT_EQ(Run(true).result, 2);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text.rfind("No local installation of the command engine", 0), 0u);
    EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace quarnet
