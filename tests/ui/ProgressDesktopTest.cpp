// The progress window on a desktop with a window manager, during a real run
// of the engine on a generated grid: its frame offers no minimise or
// maximise, Escape and the window manager's close leave it and the run
// alone, and a click on Cancel stops the run, leaving nothing behind and the
// locks free, so that the same run then succeeds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "execution/ProgressWindow.h"
#include "execution/RequestRunner.h"
#include "execution/RunResultReporter.h"
#include "execution/qt/FrmProcessing.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/objects/LockManager.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/LongRunGrid.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
namespace fs = std::filesystem;

// Whether the window was sent Escape and asked to close, wherever its focus is.
class Arrivals final : public QObject {
public:
    // A filter on the application object sees an event before its receiver does, so Escape is
    // noticed even when a child of the window holds the focus. The destructor takes the filter off
    // again, since the object lives only as long as one wait.
    explicit Arrivals(QWidget& window) : window_(window) { QApplication::instance()->installEventFilter(this); }
    ~Arrivals() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // An event can be addressed to the window widget, to its native window handle or to a
        // child such as a button; all three count as the window's. isWidgetType is asked first
        // because the cast is valid only for widgets.
        const bool ours = receiver == &window_ || receiver == window_.windowHandle() ||
                          (receiver->isWidgetType() && window_.isAncestorOf(static_cast<QWidget*>(receiver)));
        if (ours && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            escape = true;
        }
        if (ours && event->type() == QEvent::Close) close = true;
        // False passes the event on, so the window still meets Escape and the close with its own
        // handling, which is what the test looks at.
        return false;
    }
    bool escape = false, close = false;

private:
    QWidget& window_;
};

class ProgressDesktopTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the store and the folder can be used here.
    // The "out" folder has to exist before the test lists its entries.
    ProgressDesktopTest() {
        const std::string install = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Workstation\\8.0";
        host_.store.CreateKeyPath(install);
        host_.store.SetValue(install, "SourceDir", dir_.Path().string());
        fs::create_directory(dir_ / "out");
    }
    void SetUp() override {
        // The variable's value becomes the skip message. The check comes first, so a skipped test
        // does not spend time generating the grid.
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        WriteLongRunGrid(dir_ / "big", 6000);
        std::ofstream(dir_ / "togeo.prj") << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                             "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    }

    // Makes one run with a fresh runner, while the window, message boxes, engine and message list
    // are the fixture's and carry over from one call to the next. The output path appears both in
    // the request and in the lock command, and the two must agree. lines_ is replaced by each
    // run's output, so a caller needing the earlier lines must copy them first.
    int Run() {
        RequestRunner runner(RunServices{boxes_, progress_, reporter_, host_.settings, host_.registry, host_.numbers,
                                         nullptr, nullptr, nullptr, ""});
        std::string title = "Quarnet";
        const int result = runner.RunRequests(
            "Project", *engine_, messages_,
            {"Grid " + (dir_ / "big").string() + " " + output_.string() + " " + (dir_ / "togeo.prj").string() +
             " BILINEAR"},
            title, nullptr, {"LOCKMANAGER " + output_.string() + " SET WRITE"}, 0, 0);
        lines_ = runner.OutputLines();
        return result;
    }
    // Runs what the user does once the bar has reached each percentage, as it gets there.
    void AtPercent(int percent, std::function<void()> act) {
        // The bar may jump over a value, so the test is "at least": with percent 2, a step from 0
        // to 3 acts at 3. The done flag lives in the connected closure and lets the action happen
        // once.
        QObject::connect(view_.findChild<QProgressBar*>("pgbProgress"), &QProgressBar::valueChanged, &view_,
                         [percent, act, done = false](int value) mutable {
                             if (done || value < percent) return;
                             // Set before acting, because act can process events and the bar may
                             // change again before it returns.
                             done = true;
                             act();
                         });
    }
    // The window's id on the X server, in decimal, as xprop and xdotool take it.
    std::string Window() const { return std::to_string(view_.winId()); }
    // A key or a click as the X server delivers it, through the window manager.
    static void X(const std::string& arguments) { ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments; }

    // The order of these members matters: each is built from ones above it, as host_ from dir_,
    // progress_ from view_ and reporter_ from boxes_, and they are destroyed in reverse.
    TempDir dir_;
    TestHost host_{dir_ / "registry", "9"};
    const fs::path output_ = dir_ / "out" / "geo";
    RecordingMessageBoxService boxes_;
    FrmProcessing view_{host_.registry};
    ProgressWindow progress_{view_, host_.settings};
    FakeOutput outputView_;
    FakePointer pointer_;
    RunResultReporter reporter_{boxes_, outputView_, pointer_, host_.settings};
    std::shared_ptr<vel::VelAutomationServer> engine_ = vel::CreateVelAutomationServer();
    vel::MessageList messages_;
    std::vector<std::string> lines_;
};

// The user's part is a handler that runs inside Run, called by the bar's change of value. It only
// records what it saw in the locals here; the expectations follow once Run has returned.
TEST_F(ProgressDesktopTest, EscapeAndCloseLeaveTheRunAloneAndCancelStopsItLeavingNothing) {
    std::string allowed;
    bool escapeAndCloseArrived = false, visibleAfterEscapeAndClose = false, cancelArrived = false;
    AtPercent(2, [&] {
        allowed = RunCommand("xprop -id " + Window() + " _NET_WM_ALLOWED_ACTIONS").output;
        // Escape, then the window manager's close (its Alt+F4), each waited for until the window has it.
        Arrivals arrivals(view_);
        // The keys sent next go to whichever window is active, so --sync waits until this one is.
        X("windowactivate --sync " + Window());
        X("key Escape key alt+F4");
        // qWaitFor processes events while it waits, which is how the keys reach the window. After
        // 20 seconds it gives false, so a lost key fails the test instead of hanging it.
        escapeAndCloseArrived = QTest::qWaitFor([&] { return arrivals.escape && arrivals.close; }, 20000);
        visibleAfterEscapeAndClose = view_.isVisible();
        auto* cancel = view_.findChild<QPushButton*>("cmdCancel");
        // xdotool moves the pointer in screen coordinates, so the button's centre is mapped out of
        // its own.
        const QPoint centre = cancel->mapToGlobal(cancel->rect().center());
        X("mousemove --sync " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) + " click 1");
        cancelArrived = QTest::qWaitFor([&] { return progress_.CancelRequested(); }, 20000);
    });
    // Queued before the run, which is expected to show exactly one box.
    boxes_.ScriptAnswers({MessageAnswer::No});
    const std::vector<std::string> before = EntriesButLocks(dir_ / "out");

    EXPECT_EQ(Run(), kRunCancelled);
    // Finding the move action first shows that xprop really listed the actions; with an empty
    // output the checks for absent ones below would pass without proving anything.
    EXPECT_NE(allowed.find("_NET_WM_ACTION_MOVE"), std::string::npos) << allowed;
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        EXPECT_EQ(allowed.find(action), std::string::npos) << allowed;
    }
    // If the keys never arrived, a window still visible would prove nothing, so the test ends
    // here.
    ASSERT_TRUE(escapeAndCloseArrived);
    EXPECT_TRUE(visibleAfterEscapeAndClose) << "Escape or the window manager's close closed the window";
    ASSERT_TRUE(cancelArrived) << "the click on Cancel";
    EXPECT_FALSE(view_.findChild<QPushButton*>("cmdCancel")->isEnabled()) << "a click disables Cancel";
    EXPECT_FALSE(view_.isVisible()) << "the run closes its window";
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the resource text.
    EXPECT_EQ(boxes_.Last().text.rfind(ResText(23721), 0), 0u) << boxes_.Last().text;
    std::string lines;
    for (const auto& line : lines_) lines += line + "\n";
    EXPECT_NE(lines.find("cancelled"), std::string::npos) << lines;
    EXPECT_EQ(EntriesButLocks(dir_ / "out"), before) << "nothing of the output is left";
    ostrel::LockManager other;
    EXPECT_TRUE(other.SetLock(output_.string(), ostrel::LockManager::kWrite)) << "the run's lock is released";
    // The second run asks for a write lock on the same path, so the one taken for this check is
    // given back.
    other.ClearLock(output_.string(), ostrel::LockManager::kWrite);

    // The second run has no user in it. This drops the bar's connections to the window, among them
    // the handler, which holds references to this test's locals.
    QObject::disconnect(view_.findChild<QProgressBar*>("pgbProgress"), nullptr, &view_, nullptr);
    EXPECT_EQ(Run(), kRunSucceeded) << lines;
    EXPECT_TRUE(fs::is_directory(output_));
}

}  // namespace
}  // namespace quarnet
