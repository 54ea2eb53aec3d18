/*
 * Runs RequestRunner against a fake engine, fake views and scripted message boxes, and checks what
 * reaches each of them. A run takes its locks, sends a precision line and then one line per
 * request to the engine, moves the progress window along and hands its outcome to the reporter.
 * The fakes live in the fixture and keep what they record from one run to the next, so a test that
 * runs more than once either resets them or counts the sum. Other tests turn to remote submission,
 * refused locks, catalog notices and a fault thrown by the engine.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "batch/BatchGridModel.h"
#include "common/NumberService.h"
#include "common/ToolError.h"
#include "datasets/ToolSettings.h"
#include "execution/CatalogApplication.h"
#include "execution/OutputView.h"
#include "execution/ProgressView.h"
#include "execution/ProgressWindow.h"
#include "execution/RemoteJobSubmitter.h"
#include "execution/RequestRunner.h"
#include "execution/RunResultReporter.h"
#include "execution/ToolErrorReporter.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/objects/LockManager.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"
#include "ui/MousePointerService.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using Lines = std::vector<std::string>;

// Holds what a run needs and outlives the runner, which is made anew for each run. The runner,
// window and reporter refer to these members, so a test can change a fake or a setting between
// runs without rebuilding anything.
class RequestRunnerTest : public ::testing::Test {
protected:
    RequestRunnerTest() {
        // The key has to exist with a SourceDir that is a real folder, or a run that is not remote
        // ends with the message that there is no local engine. ProcessingModes overwrites the
        // value to get that message.
        store_.CreateKeyPath("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Workstation\\8.0");
        store_.SetValue("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Workstation\\8.0", "SourceDir",
                        dir_.Path().string());
        std::filesystem::create_directory(dir_ / "d");
        std::filesystem::create_directory(dir_ / "o");
    }

    // Runs the requests with no submitter and no catalog, so only the local path is taken. The
    // title is a local variable because the runner may change it, and the output lines are copied
    // out before the runner goes away.
    int Run(const Lines& requests, const LockList& locks = {}, BatchGridModel* grid = nullptr) {
        RequestRunner runner(RunServices{boxes_, progress_, reporter_, settings_, registry_, numbers_, nullptr, nullptr, nullptr, ""});
        std::string title = ResText(21);
        const int result = runner.RunRequests("Project", engine_, messages_, requests, title, grid, locks, 1, 4);
        output_ = runner.OutputLines();
        return result;
    }

    TempDir dir_;
    // An input and an output whose folders exist, so that they can be locked.
    const std::string da_ = (dir_ / "d" / "a").string();
    const std::string oa_ = (dir_ / "o" / "a").string();
    TestHost host_{dir_ / "registry", "9"};
    // These four are references into host_, so they must be declared after it, and assigning to
    // one of them changes the object that the runner is given.
    zandrel::registry::SqliteRegistryStore& store_ = host_.store;
    RegistryAccess& registry_ = host_.registry;
    NumberService& numbers_ = host_.numbers;
    ToolSettings& settings_ = host_.settings;
    RecordingMessageBoxService boxes_;
    FakeProgress progressView_;
    ProgressWindow progress_{progressView_, settings_};
    FakeOutput outputView_;
    FakePointer pointer_;
    RunResultReporter reporter_{boxes_, outputView_, pointer_, settings_};
    FakeEngine engine_;
    vel::MessageList messages_;
    Lines output_;
};

TEST_F(RequestRunnerTest, OneRequestHasNoBarNoPercentAndNoHeader) {
    EXPECT_EQ(Run({"Grid /d/a /o/a /p.prj # # # #"}), kRunSucceeded);
    // The engine gets the precision line once, ahead of the requests, and each request is prefixed
    // with the command name.
    EXPECT_EQ(engine_.lines, (Lines{"Precision Single Highest", "Project Grid /d/a /o/a /p.prj # # # #"}));
    // Without a batch there is no "Row:" header: the request is echoed, then come the engine's
    // messages for the precision line and for the request, each quoting the first 20 characters it
    // was sent, then an empty line.
    EXPECT_EQ(output_, (Lines{"Project Grid /d/a /o/a /p.prj # # # #", "engine: Precision Single Hig",
                              "engine: Project Grid /d/a /o", ""}));
    EXPECT_FALSE(progressView_.barVisible);
    EXPECT_EQ(progressView_.labels.back(), "Processing request...");
    EXPECT_TRUE(progressView_.topmost);
    EXPECT_FALSE(progressView_.visible) << "closed at the end";
    EXPECT_TRUE(boxes_.Shown().empty()) << "success shows nothing";
    EXPECT_EQ(messages_.Count(), 0);
}

// While each row of a batch runs, the window names its input; its bar moves
// on once the row is done.
TEST_F(RequestRunnerTest, TheProgressWindowNamesTheRowThatRuns) {
    EXPECT_EQ(Run({"Grid /d/dem /o/a /p.prj # # # #", " Cover /d/roads /o/b /p.prj", "Grid /d/x/elev /o/c /p.prj"}),
              kRunSucceeded);
    const Lines expected = {"Processing request... row 1 of 3: dem", "Processing request... 33%",
                            "Processing request... row 2 of 3: roads", "Processing request... 67%",
                            "Processing request... row 3 of 3: elev", "Processing request... 100%"};
    // Each row adds two labels, its name before it runs and the percentage after it, so three rows
    // account for the last six. Labels from the opening of the window come earlier and are left
    // out.
    EXPECT_EQ(Lines(progressView_.labels.end() - 6, progressView_.labels.end()), expected);
    EXPECT_EQ(progressView_.positions.back(), 100);
}

// A percentage that falls on a half goes to the even neighbour: with 8 requests, 12.5 becomes 12
// and 37.5 becomes 38, while 62.5 becomes 62 and 87.5 becomes 88.
TEST_F(RequestRunnerTest, PercentagesOfABatch) {
    const struct {
        int n;
        Lines labels;
    } cases[] = {
        {3, {"Processing request... 33%", "Processing request... 67%", "Processing request... 100%"}},
        {8, {"Processing request... 12%", "Processing request... 25%", "Processing request... 38%",
             "Processing request... 50%", "Processing request... 62%", "Processing request... 75%",
             "Processing request... 88%", "Processing request... 100%"}},
    };
    for (const auto& c : cases) {
        // Assigning to the view clears its records but keeps the object, so the reference held by
        // progress_ stays valid.
        progressView_ = FakeProgress();
        EXPECT_EQ(Run(Lines(static_cast<std::size_t>(c.n), "Grid a b c")), kRunSucceeded);
        EXPECT_TRUE(progressView_.barVisible);
        Lines percentages;
        for (const auto& label : progressView_.labels) {
            // The labels that name a row end in the input's name, so the percent sign picks out
            // those written after a row.
            if (label.back() == '%') percentages.push_back(label);
        }
        EXPECT_EQ(percentages, c.labels) << c.n;
        EXPECT_EQ(progressView_.positions.back(), 100);
    }
    progressView_ = FakeProgress();
    Run(Lines(200, "Grid a b c"));
    // 200 rows leave 400 labels, two a row, so the one 399 from the end is the percentage after
    // row 1. One of 200 is 0.5 percent, which rounds to 0, and a zero is shown as no digit at all.
    EXPECT_EQ(progressView_.labels[progressView_.labels.size() - 399], "Processing request... %");
    // The engine is not reset between the runs of this test, so its lines add up: 3, 8 and 200
    // requests, and one precision line for each of the three runs.
    EXPECT_EQ(engine_.lines.size(), 3u + 1 + 8 + 1 + 200 + 1) << "the engine is called once per request and once more";
}

// What the engine tells of a request moves the bar through the request's
// step, never back; the engine hears of no other request.
TEST_F(RequestRunnerTest, TheEnginesProgressMovesTheBarThroughEachRequestsStep) {
    const struct {
        const char* name;
        int requests;
        std::vector<double> told;
        // Fractions told within a request are cut down to a whole percent, while the end of a
        // batch row is rounded. In ThreeRequestsNeverBack, 0.999 of the second request is 66.6 and
        // gives 66, then the end of the row gives 67. The end of a row is set even when the bar is
        // already there, hence the pairs such as 25, 25 in FourRequests; a told fraction that does
        // not advance the bar sets nothing.
        std::vector<int> positions;
        Lines labels;  // the last ones
    } cases[] = {
        {"ASingleRequest", 1, {0, 0.25, 0.5, 0.999, 1}, {25, 50, 99, 100}, {"Processing request..."}},
        {"FourRequests", 4, {0, 0.5, 1}, {12, 25, 25, 37, 50, 50, 62, 75, 75, 87, 100, 100},
         {"Processing request... 75%", "Processing request... 100%"}},
        {"ThreeRequestsNeverBack", 3, {0.5, 0.999}, {16, 33, 33, 50, 66, 67, 83, 99, 100},
         {"Processing request... 67%", "Processing request... 100%"}},
        {"AnEngineThatTellsNothing", 2, {}, {50, 100}, {"Processing request... 50%", "Processing request... 100%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progressView_ = FakeProgress();
        engine_.progressTold = c.told;
        Lines sinkAfterEachLine;
        // Records for each line whether a sink was in place as the engine received it. The list
        // belongs to this pass of the loop, so the callback is set again before each run.
        engine_.onCommand = [&](const std::string&) { sinkAfterEachLine.push_back(engine_.sink ? "set" : "none"); };
        EXPECT_EQ(Run(Lines(static_cast<std::size_t>(c.requests), "Grid a b c")), kRunSucceeded);
        std::vector<int> moved;
        for (int position : progressView_.positions) {
            if (position != 0) moved.push_back(position);  // the bar's start when the window loads
        }
        EXPECT_EQ(moved, c.positions);
        // A single request gets a bar only if the engine tells of its progress; a batch has one
        // even if the engine tells nothing.
        EXPECT_EQ(progressView_.barVisible, c.requests > 1 || !c.told.empty());
        Lines labels;  // those of the progress, not the ones naming the row that runs
        for (const auto& label : progressView_.labels) {
            if (label.find(" row ") == std::string::npos) labels.push_back(label);
        }
        ASSERT_GE(labels.size(), c.labels.size());
        EXPECT_EQ(Lines(labels.end() - static_cast<std::ptrdiff_t>(c.labels.size()), labels.end()), c.labels);
        EXPECT_EQ(sinkAfterEachLine.front(), "none") << "the precision line";
        // The sink is in place for every request line, and together with the check on the first
        // line this shows that it is set after the precision line.
        EXPECT_EQ(std::count(sinkAfterEachLine.begin(), sinkAfterEachLine.end(), "set"), c.requests);
        EXPECT_FALSE(engine_.sink) << "emptied after the run";
    }
}

TEST_F(RequestRunnerTest, AFailingMiddleRowFailsTheRunButEveryRowIsSent) {
    // Yes answers the question whether to see the output messages, which is what makes the
    // reporter fill the output view below.
    boxes_.ScriptAnswers({MessageAnswer::Yes});
    BatchGridModel grid;
    for (int i = 0; i < 3; ++i) grid.AddRowText("Grid\ta\tb\tc");
    EXPECT_EQ(Run({"Grid a b c", "Grid fail b c", "Grid a2 b2 c2"}, {}, &grid), kRunFailed);
    // One precision line and all three requests: the failure of the second does not keep the third
    // from being sent.
    EXPECT_EQ(engine_.lines.size(), 4u);
    // Row 1 takes five lines (header, echoed request, two engine messages, empty line), so row 2
    // starts at index 5. Row 2 has one engine message fewer and takes four, which puts row 3 at
    // index 9.
    EXPECT_EQ(output_[0], "Row: 1 succeeded:");
    EXPECT_EQ(output_[5], "Row: 2 failed:");
    EXPECT_EQ(output_[9], "Row: 3 succeeded:") << "the first row also carries the precision line's messages";
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().title, "Execution Error");
    EXPECT_EQ(boxes_.Last().text, "An error was generated by Korvane while executing Quarnet.\r\n"
                                  "Would you like to see the output messages?");
    EXPECT_EQ(boxes_.Last().icon, MessageIcon::None);
    ASSERT_EQ(outputView_.shown.size(), 1u);
    EXPECT_EQ(outputView_.shown[0].rfind("\r\nRow: 1 succeeded:\r\n", 0), 0u);
    // Rows count from 1 here, so the failing second request is row 2; the row after it succeeded
    // and stays unmarked.
    EXPECT_TRUE(grid.IsHighlighted(1, 2));
    EXPECT_FALSE(grid.IsHighlighted(1, 3));
    // The pointer turns to an arrow for the message box and back to the hourglass afterwards.
    EXPECT_EQ(pointer_.states, (Lines{"arrow", "hourglass"}));
}

TEST_F(RequestRunnerTest, WarningsAndDecimalCommas) {
    // Assigns through the reference into host_, so the runner made in Run works with the comma
    // locale.
    numbers_ = NumberService(NumberLocale::WithSeparator(','));
    boxes_.ScriptAnswers({MessageAnswer::No});
    EXPECT_EQ(Run({"Grid /d/a.b /o/a warn 2.5"}), kRunWithWarnings);
    EXPECT_EQ(boxes_.Last().text.rfind("A warning was generated by Korvane while executing Quarnet.", 0), 0u);
    EXPECT_TRUE(outputView_.shown.empty());
    EXPECT_EQ(output_[0], "Project Grid /d/a,b /o/a warn 2,5") << "points shown as commas, paths too";
    // Index 3 follows the echoed request and the engine's messages for the precision line and the
    // request. The engine's own text is turned to commas as well.
    EXPECT_EQ(output_[3], "Warning: something 1,5");
    EXPECT_EQ(engine_.lines.back(), "Project Grid /d/a.b /o/a warn 2.5") << "the engine gets points";
}

TEST_F(RequestRunnerTest, ProcessingModes) {
    Lines submitted;
    int made = 0;
    // Making a submitter is counted apart from using it, so that a mode which must not go remote
    // can be shown not to have made one.
    const std::function<std::unique_ptr<RemoteJobSubmitter>()> submitter = [&] {
        ++made;
        return std::make_unique<RecordingSubmitter>(submitted, 5150);
    };
    const struct {
        const char* name;
        const char* mode;
        bool withSubmitter;
        int result;
        const char* says;  // the start of the one message shown, or null for none
    } cases[] = {
        {"remote, with a submitter", "1", true, kRunSucceeded, "Your job (request ID# 5150) is being processed remotely."},
        {"remote, nothing to submit with", "1", false, kRunFailed, "Remote processing is not available here"},
        {"a mode the runner does not know", "2", true, kRunFailed, "The setting ProcessRemotely of the section Dorvix is 2:"},
        {"a negative mode it does not know", "-7", true, kRunFailed, "The setting ProcessRemotely of the section Dorvix is -7:"},
        {"no engine and no remote setting", "-1", true, kRunFailed, "No local installation of the command engine"},
    };
    // Points SourceDir at a folder that does not exist, so the case with mode -1 finds no local
    // engine to fall back on.
    store_.SetValue("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Workstation\\8.0", "SourceDir", "/nowhere/engine");
    for (const auto& c : cases) {
        // The cases share the fixture's records, and each one expects exactly one message, so they
        // are emptied before every run.
        boxes_.Clear();
        engine_.lines.clear();
        submitted.clear();
        made = 0;
        settings_.Write("Dorvix", "ProcessRemotely", c.mode);
        RequestRunner runner(RunServices{boxes_, progress_, reporter_, settings_, registry_, numbers_,
                                         c.withSubmitter ? submitter : nullptr, nullptr, nullptr, ""});
        std::string title = ResText(21);
        EXPECT_EQ(runner.RunRequests("Project", engine_, messages_, {"Grid a b c"}, title, nullptr, {"LOCKMANAGER b SET WRITE"}, 1, 4),
                  c.result)
            << c.name;
        EXPECT_TRUE(engine_.lines.empty()) << c.name << ": nothing runs locally";
        ASSERT_EQ(boxes_.Shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes_.Last().text.rfind(c.says, 0), 0u) << c.name << ": " << boxes_.Last().text;
        const bool submits = std::string(c.mode) == "1" && c.withSubmitter;
        EXPECT_EQ(made, submits ? 1 : 0) << c.name << ": the submitter is made for a remote run only";
        // A remote job gets the requests with the command name in front, followed by the lock
        // lines. The precision line is not among them.
        EXPECT_EQ(submitted, submits ? (Lines{"Project Grid a b c", "LOCKMANAGER b SET WRITE"}) : Lines{}) << c.name;
    }
}

TEST_F(RequestRunnerTest, RefusedLocksSendNothingAndOpenNoWindow) {
    ostrel::LockManager other;
    // A read lock held by someone else is enough to refuse the write lock that the run asks for on
    // its output.
    ASSERT_TRUE(other.SetLock(oa_, ostrel::LockManager::kRead));
    // Cancel in the retry box gives up on the locks, so the run fails before the engine or the
    // progress window is touched.
    boxes_.ScriptAnswers({MessageAnswer::Cancel});
    EXPECT_EQ(Run({"Grid " + da_ + " " + oa_ + " /p.prj"}, {"LOCKMANAGER " + da_ + " SET READ", "LOCKMANAGER " + oa_ + " SET WRITE"}), kRunFailed);
    EXPECT_TRUE(engine_.lines.empty());
    EXPECT_TRUE(progressView_.labels.empty());
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "only the retry box";

    // While the run holds its locks, nobody else may write the output.
    other.ClearLock(oa_, ostrel::LockManager::kRead);
    // Tries the lock from outside at the moment a request is running. Even a read lock must be
    // refused then, because the run holds the output for writing.
    engine_.onCommand = [&](const std::string& line) {
        if (line.rfind("Project", 0) == 0) {
            EXPECT_FALSE(other.SetLock(oa_, ostrel::LockManager::kRead));
        }
    };
    EXPECT_EQ(Run({"Grid " + da_ + " " + oa_ + " /p.prj"}, {"LOCKMANAGER " + da_ + " SET READ", "LOCKMANAGER " + oa_ + " SET WRITE"}), kRunSucceeded);
    EXPECT_TRUE(other.SetLock(oa_, ostrel::LockManager::kWrite)) << "released after the run";
}

// Another process holds the output; Retry after it lets go goes through.
TEST_F(RequestRunnerTest, RetryAfterAnotherProcessLetsGoOfTheOutput) {
    // Two pipes keep the processes in step: the child reports on the first whether it got the
    // lock, and waits on the second until it may let go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ostrel::LockManager locks;
        const char ok = locks.SetLock(oa_, ostrel::LockManager::kWrite) ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        // The child leaves through _exit on both paths, so it runs neither the destructors of the
        // copied fixture nor the test framework's own exit code, which belong to the parent.
        if (ok != 'y') _exit(1);
        char go = 0;
        (void)!read(release[0], &go, 1);
        _exit(0);  // the lock goes with the process
    }
    char ok = 0;
    // Blocks until the child has reported, so the run below cannot start before the output is
    // locked.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    class ReleasingBoxes final : public MessageBoxService {
    public:
        ReleasingBoxes(int releaseFd, pid_t holderPid) : fd_(releaseFd), pid_(holderPid) {}
        // Plays a user who waits for the other process. It lets the child go and waits until it
        // has ended before answering Retry, so the lock is gone when the runner tries again. The
        // child can be waited for only once, and the test checks that the box was shown once.
        MessageAnswer Show(const MessageBox& box) override {
            shown.push_back(box);
            const char go = 'g';
            (void)!write(fd_, &go, 1);
            int status = 0;
            waitpid(pid_, &status, 0);
            return MessageAnswer::Retry;
        }
        std::vector<MessageBox> shown;

    private:
        int fd_;
        pid_t pid_;
    } boxes(release[1], holder);
    RequestRunner runner(RunServices{boxes, progress_, reporter_, settings_, registry_, numbers_, nullptr, nullptr, nullptr, ""});
    std::string title = ResText(21);
    const int result = runner.RunRequests("Project", engine_, messages_, {"Grid " + da_ + " " + oa_ + " /p.prj"}, title, nullptr,
                                          {"LOCKMANAGER " + da_ + " SET READ", "LOCKMANAGER " + oa_ + " SET WRITE"}, 1, 4);
    EXPECT_EQ(result, kRunSucceeded);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, ResText(26038) + "\r\n\t" + oa_ + "\r\n\r\n");
    // The precision line and the one request: the refused first attempt sent the engine nothing.
    EXPECT_EQ(engine_.lines.size(), 2u);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// Records what the runner tells the catalog, each notice as name, slash and kind, so that "Grid/4"
// is the name Grid with kind 4.
class FakeCatalog final : public CatalogApplication {
public:
    bool NotifyUpdated(const std::string& name, int kind) override {
        notified.push_back(name + "/" + std::to_string(kind));
        return false;
    }
    void RefreshFolder(const std::string& folder) override { refreshed.push_back(folder); }
    Lines notified, refreshed;
};

TEST_F(RequestRunnerTest, TheCatalogIsToldAfterALocalRun) {
    FakeCatalog catalog;
    // The folder in this setting is the one that the catalog is asked to refresh, once for the
    // whole run and not once per request.
    settings_.Write("Settings", "Output Path", "/o");
    RequestRunner runner(RunServices{boxes_, progress_, reporter_, settings_, registry_, numbers_, nullptr, &catalog, nullptr, ""});
    std::string title;
    // The second request starts with a space, so its first word is empty, and that empty word is
    // the name in its notice.
    EXPECT_EQ(runner.RunRequests("Project", engine_, messages_, {"Grid /d/a /o/a /p.prj", " Cover /d/r /o/r /p.prj"}, title,
                                 nullptr, {}, 1, 4),
              kRunSucceeded);
    EXPECT_EQ(catalog.notified, (Lines{"Grid/4", "/4"})) << "word 1 names the type, or nothing for a coverage";
    EXPECT_EQ(catalog.refreshed, (Lines{"/o"}));
    EXPECT_EQ(title, "Project") << "an empty title becomes the command name";
}

// A form that only remembers having been closed; its caption is the name that appears in the error
// text checked below.
class FakeForm final : public ReportingForm {
public:
    std::string Caption() const override { return ResText(20); }
    void Close() override { closed = true; }
    bool closed = false;
};

TEST_F(RequestRunnerTest, AFaultLeavesTheRunAndTheReporterClosesTheProgressWindow) {
    // The precision line passes and the first request throws, so the fault comes while the
    // progress window is open.
    engine_.onCommand = [](const std::string& line) {
        if (line.rfind("Project", 0) == 0) throw ToolError("automation fault");
    };
    // Set beforehand so that the check at the end shows the reporter clearing the flag.
    settings_.SetToolRunning(true);
    FakeForm form;
    ToolErrorReporter reporter(boxes_, pointer_, progress_, settings_);
    try {
        Run({"Grid a b c", "Grid d e f"});
        FAIL() << "the fault should leave the runner";
    } catch (const ToolError& fault) {
        // The runner lets the fault through without closing the progress window; closing it is
        // left to ReportError.
        EXPECT_TRUE(progressView_.visible);
        reporter.ReportError(form, ErrorReporter::kReportAndClose, ErrorReporter::kRunning, &fault);
    }
    EXPECT_EQ(engine_.lines.size(), 2u) << "nothing after the fault";
    EXPECT_FALSE(progressView_.visible);
    EXPECT_TRUE(form.closed);
    EXPECT_FALSE(settings_.IsToolRunning());
    EXPECT_EQ(boxes_.Last().text, "An error occurred while running 'Project (coverages, grids)'.\r\nUnloading the tool.");
    EXPECT_EQ(boxes_.Last().icon, MessageIcon::Error);
    EXPECT_EQ(pointer_.states.back(), "arrow");
}

}  // namespace
}  // namespace quarnet
