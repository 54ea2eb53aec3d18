// The main dialog on its real window with real message boxes and the real
// mouse pointer, on a desktop with a window manager: where the focus goes
// after a message, the pointer while it waits, pasting with the middle button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "ui/qt/QtMessageBoxService.h"
#include "ui/qt/QtMousePointer.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;

// Answers each message box as a user does, once it is the active window:
// notes its text and the pointer over it, then presses Enter.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerActiveBox(); });
        timer_.start();
    }

    std::vector<std::string> texts;
    std::vector<Qt::CursorShape> pointers;

private:
    void AnswerActiveBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isActiveWindow()) return;
        texts.push_back(box->text().toStdString());
        pointers.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    QTimer timer_;
};

class ProjectDialogDesktopTest : public ::testing::Test {
protected:
    ProjectDialogDesktopTest()
        : window_(bench_.host.registry),
          boxes_(&window_),
          dialog_(window_, DialogServices{boxes_, pointer_, bench_.host.settings, bench_.host.registry, bench_.numbers,
                                          bench_.reporter, bench_.progress, bench_.results, {}, {}, {}, nullptr,
                                          bench_.dir.Path().string()}) {}
    ~ProjectDialogDesktopTest() override { window_.SetEvents(nullptr); }

    void SetUp() override {
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        window_.SetEvents(&dialog_);
        dialog_.Load();
        dialog_.VelInit(bench_.engine);
        dialog_.Show(0);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    QWidget* W(C control) { return window_.Widget(control); }
    QWidget* Focused() { return QApplication::focusWidget(); }
    void TypeInto(C control, const QString& text) {
        QTest::mouseClick(W(control), Qt::LeftButton);
        QTest::keyClicks(W(control), text);
    }
    // Waits until the window is active again after a message, as the user does.
    void BackInTheWindow() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow() && !QApplication::activeModalWidget(); }));
        QTest::qWait(100);  // whatever activation still brings arrives now
    }

    DialogServicesBench bench_;
    const std::filesystem::path& dir_ = bench_.dir.Path();
    FrmQuarnet window_;
    QtMessageBoxService boxes_;
    QtMousePointer pointer_;
    QuarnetDialog dialog_;
    // Every box is answered, so that no test waits for ever.
    BoxAnswerer answerer;
};

TEST_F(ProjectDialogDesktopTest, TheRefusedFieldKeepsTheFocusAfterItsMessageAndTakesTheTyping) {
    const std::string input = MakeGrid(dir_, "dem").string();
    TypeInto(C::txtInDataset, QString::fromStdString(input));
    QTest::keyClick(Focused(), Qt::Key_Tab);  // the input's browse button checks it
    TypeInto(C::txtPrjFile, (dir_ / "missing.prj").c_str());
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClick(Focused(), Qt::Key_Tab);  // the option buttons check the projection file
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); }));
    BackInTheWindow();

    EXPECT_EQ(Focused(), W(C::txtPrjFile)) << "the refused field, not the input field";
    QTest::keyClicks(Focused(), "/p/a.prj");
    EXPECT_EQ(window_.Text(C::txtPrjFile), "/p/a.prj");
    EXPECT_EQ(window_.Text(C::txtInDataset), input) << "the input path is left as it was";
    EXPECT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.pointers, std::vector<Qt::CursorShape>{Qt::ArrowCursor}) << "the arrow while the message waits";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and the arrow after the check";
}

TEST_F(ProjectDialogDesktopTest, ComingBackFromAnotherWindowFocusesTheInput) {
    TypeInto(C::txtCellSize, "30");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    EXPECT_EQ(Focused(), W(C::txtInDataset));
    EXPECT_TRUE(answerer.texts.empty());
}

TEST_F(ProjectDialogDesktopTest, AMiddleClickPasteIsCheckedAsAPaste) {
    QApplication::clipboard()->setText((dir_ / "missing.prj").c_str(), QClipboard::Selection);
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    QTest::mouseClick(W(C::txtPrjFile), Qt::MiddleButton);
    ASSERT_EQ(window_.Text(C::txtPrjFile), (dir_ / "missing.prj").string()) << "X11 pastes the selection";
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); })) << "the pasted path is checked";
    BackInTheWindow();
    EXPECT_EQ(window_.Text(C::txtPrjFile), "");
}

}  // namespace
}  // namespace quarnet
