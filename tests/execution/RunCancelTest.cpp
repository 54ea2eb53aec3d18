// Cancel in the progress window, pressed while a request runs: the engine is
// told through its progress sink, the run stops after that request, its
// locks are released, and the user is told that the run was cancelled.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchGridModel.h"
#include "execution/ProgressWindow.h"
#include "execution/RequestRunner.h"
#include "execution/RunResultReporter.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/objects/LockManager.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;

// Tells each Project the fractions 0, 0.5 and 1, and stops it, failing, as
// the engine does, when the sink answers stop before 1. A request whose input
// says "fail" fails by itself. onTell sees each fraction before the sink.
class StoppableEngine final : public vel::VelAutomationServer {
public:
    int Command(vel::MessageList* messages, const std::string& line) override {
        lines.push_back(line);
        // The precision line succeeds without a message and without being counted, so request
        // numbers start at 1 with the first Project line.
        if (line.rfind("Project", 0) != 0) return 0;
        ++request;
        for (double fraction : {0.0, 0.5, 1.0}) {
            if (onTell) onTell(request, fraction);
            // The sink is called before the fraction is compared, so it hears 1.0 too, but a stop
            // answered then is ignored because the request is already complete.
            if (sink && !sink(fraction) && fraction < 1) {
                messages->Add("Project: cancelled; out was not written.");
                return 1;
            }
        }
        return line.find("fail") == std::string::npos ? 0 : 1;
    }
    std::string GetVariable(const std::string&) override { return {}; }
    // An empty sink passed at the end of a run replaces the old one, which is how the tests see
    // that it was taken away.
    void SetProgressSink(vel::ProgressSink newSink) override { sink = std::move(newSink); }

    Lines lines;
    int request = 0;
    std::function<void(int request, double fraction)> onTell;
    vel::ProgressSink sink;
};

class RunCancelTest : public ::testing::Test {
protected:
    // SourceDir must be a real folder for a local run, and the folder "o" must exist for the
    // output in it to be locked.
    RunCancelTest() {
        const std::string install = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Workstation\\8.0";
        host_.store.CreateKeyPath(install);
        host_.store.SetValue(install, "SourceDir", dir_.Path().string());
        std::filesystem::create_directory(dir_ / "o");
    }

    // Cancel is pressed as the given request is told the given fraction.
    int RunPressingCancel(const Lines& requests, int request, double fraction, BatchGridModel* grid = nullptr) {
        // The callback runs just before the sink is asked about the same fraction, so the press
        // already counts in that answer. Requests are numbered from 1 over the engine's whole
        // life: a second run needs a new engine to count afresh, and request 0 means that Cancel
        // is not pressed.
        engine_.onTell = [&, request, fraction](int running, double told) {
            if (running == request && told == fraction) progress_.PressCancel();
        };
        RequestRunner runner(RunServices{boxes_, progress_, reporter_, host_.settings, host_.registry, host_.numbers,
                                         nullptr, nullptr, nullptr, ""});
        std::string title = ResText(21);
        const int result = runner.RunRequests("Project", engine_, messages_, requests, title, grid, locks_, 1, 4);
        output_ = runner.OutputLines();
        return result;
    }
    // Leaves out the precision line, so the result shows just which requests were started.
    Lines ProjectLines() const {
        Lines sent;
        for (const auto& line : engine_.lines) {
            if (line.rfind("Project", 0) == 0) sent.push_back(line);
        }
        return sent;
    }

    TempDir dir_;
    TestHost host_{dir_ / "registry", "9"};
    const std::string out_ = (dir_ / "o" / "out").string();
    // Built from out_, so it has to be declared after it. The run asks for this lock whether or
    // not a request writes there.
    LockList locks_{"LOCKMANAGER " + out_ + " SET WRITE"};
    RecordingMessageBoxService boxes_;
    FakeProgress progressView_;
    ProgressWindow progress_{progressView_, host_.settings};
    FakeOutput outputView_;
    FakePointer pointer_;
    RunResultReporter reporter_{boxes_, outputView_, pointer_, host_.settings};
    StoppableEngine engine_;
    vel::MessageList messages_;
    Lines output_;
};

const char* const kCancelledText =
    "The run was cancelled: a request stopped before its end left no output, and no request after it was run.\r\n"
    "Would you like to see the output messages?";

TEST_F(RunCancelTest, CancelStopsTheRunningRequestAndNoLaterOneStarts) {
    // The result depends on what the press cut off. Pressed at 1.0 in the second of three rows, it
    // keeps that row but still cancels the run, because the third is never sent; pressed at 1.0 in
    // a single request, nothing is left to stop and the run succeeds.
    const struct {
        const char* name;
        Lines requests;
        int request;       // the one Cancel is pressed in
        double fraction;   // as it is told this
        Lines sent;        // the Project lines the engine got
        int result;
        // The row expected to be marked as failed, if there is one. A row stopped by Cancel is not
        // marked, but one that failed by itself before the press is.
        std::optional<int> highlighted;
    } cases[] = {
        {"a single request, midway", {"Grid a " + out_}, 1, 0.5, {"Project Grid a " + out_}, kRunCancelled, {}},
        {"a batch, in its second row", {"Grid a b", "Grid c d", "Grid e f"}, 2, 0.5,
         {"Project Grid a b", "Project Grid c d"}, kRunCancelled, {}},
        {"a batch whose first row failed", {"Grid fail b", "Grid c d", "Grid e f"}, 2, 0.0,
         {"Project Grid fail b", "Project Grid c d"}, kRunCancelled, 1},
        {"a batch, as its second row ends: that row stands", {"Grid a b", "Grid c d", "Grid e f"}, 2, 1.0,
         {"Project Grid a b", "Project Grid c d"}, kRunCancelled, {}},
        {"a single request, as it ends: it stands", {"Grid a " + out_}, 1, 1.0, {"Project Grid a " + out_},
         kRunSucceeded, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine starts its request count at 0 again, which the request number of each case
        // relies on.
        engine_ = StoppableEngine();
        boxes_.Clear();
        progressView_ = FakeProgress();
        BatchGridModel grid;
        for (std::size_t i = 0; i < c.requests.size(); ++i) grid.AddRowText("Grid\ta\tb\tc");
        boxes_.ScriptAnswers({MessageAnswer::No});
        EXPECT_EQ(RunPressingCancel(c.requests, c.request, c.fraction, &grid), c.result);
        EXPECT_EQ(ProjectLines(), c.sent);
        EXPECT_FALSE(engine_.sink) << "emptied after the run";
        EXPECT_FALSE(progressView_.visible) << "the window closes at the end of the run";
        for (int row = 1; row <= static_cast<int>(c.requests.size()); ++row) {
            // An empty optional equals no row number, so cases without a highlighted row expect
            // every row to be unmarked.
            EXPECT_EQ(grid.IsHighlighted(1, row), c.highlighted == row) << "row " << row;
        }
        if (c.result == kRunCancelled) {
            ASSERT_EQ(boxes_.Shown().size(), 1u);
            EXPECT_EQ(boxes_.Last().text, kCancelledText);
            EXPECT_EQ(boxes_.Last().title, "Zandrel Warning");
        } else {
            EXPECT_TRUE(boxes_.Shown().empty());
        }
        // A second lock manager could not take the write lock while the run still held it. It is
        // given back so that the next case can lock the same output.
        ostrel::LockManager other;
        EXPECT_TRUE(other.SetLock(out_, ostrel::LockManager::kWrite)) << "the run's lock is released";
        other.ClearLock(out_, ostrel::LockManager::kWrite);
    }
}

TEST_F(RunCancelTest, TheStoppedRequestsMessagesAreOfferedAndTheNextRunStartsAfresh) {
    boxes_.ScriptAnswers({MessageAnswer::Yes});
    EXPECT_EQ(RunPressingCancel({"Grid a b", "Grid c d"}, 1, 0.5), kRunCancelled);
    // The stopped row is listed as failed, with the engine's message under its echoed request. The
    // second row has no header, since it was never sent.
    EXPECT_EQ(output_, (Lines{"Row: 1 failed:", "Project Grid a b", "Project: cancelled; out was not written.", ""}));
    ASSERT_EQ(outputView_.shown.size(), 1u);
    EXPECT_NE(outputView_.shown[0].find("cancelled"), std::string::npos);

    // The next run's window is a new one: its Cancel is not pressed yet.
    engine_ = StoppableEngine();
    // No request has the number 0, so Cancel is never pressed in this run. A press left over from
    // the run before would stop it at its first request.
    EXPECT_EQ(RunPressingCancel({"Grid a b", "Grid c d"}, 0, 0), kRunSucceeded);
    EXPECT_EQ(ProjectLines(), (Lines{"Project Grid a b", "Project Grid c d"}));
}

}  // namespace
}  // namespace quarnet
