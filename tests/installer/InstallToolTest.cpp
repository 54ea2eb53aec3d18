// InstallTool on its real window: its controls where the design puts them,
// the frame a user sees, and what a press of each button does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "installer/SpawnedProgramLauncher.h"
#include "installer/qt/InstallTool.h"
#include "tests/installer/ScratchInstallation.h"
#include "tests/support/ModalAnswerer.h"
#include "ui/qt/Twips.h"

namespace quarnet::installer {
namespace {

namespace fs = std::filesystem;
using testing::ScratchInstallation;

// Drives the InstallTool window through Qt's test functions, with real started processes and a
// scratch store behind it. Press shows the window and clicks a button by its object name; the
// tests then look at the programs started, the help-file table, the message boxes and whether the
// window has closed. The members are declared in the order they depend on each other: window_ is
// built from machine_ and launcher_, so it comes last and is destroyed first.
class InstallToolTest : public ::testing::Test {
protected:
    // Converts the design's twips, 1440 to an inch, with the window's own resolution. At 96 pixels
    // an inch 15 twips make a pixel, so the size 4335 by 375 becomes 289 by 25.
    QRect Twips(int left, int top, int width, int height) const {
        return {TwipsToPixels(left, &window_), TwipsToPixels(top, &window_), TwipsToPixels(width, &window_),
                TwipsToPixels(height, &window_)};
    }
    void Press(const char* button) {
        window_.show();
        // The click needs a window that is on the screen. This assertion leaves only Press when it
        // fails; the test that called it runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        QTest::mouseClick(window_.findChild<QPushButton*>(button), Qt::LeftButton);
    }

    ScratchInstallation machine_;
    SpawnedProgramLauncher launcher_;
    InstallTool window_{machine_.store, launcher_, machine_.registrationProgram, [this] { return machine_.source; }};
};

TEST_F(InstallToolTest, ControlsAndCaptionsAreTheDesigns) {
    struct Case {
        const char* name;
        QString caption;
        QRect twips;
    };
    const Case cases[] = {
        {"lblInstructions",
         "Click the appropriate  button below to install or uninstall the Quarnet extension for Zandrel.",
         Twips(120, 120, 4335, 375)},
        {"cmdRun", "Install", Twips(120, 720, 975, 375)},
        {"cmdUninstall", "Uninstall", Twips(3360, 720, 975, 375)},
    };
    for (const Case& c : cases) {
        QWidget* control = window_.findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QPushButton*>(control);
        // The cases name one label and two push buttons, so where the label cast gives null the
        // button cast holds.
        EXPECT_EQ(label != nullptr ? label->text() : button->text(), c.caption) << c.name;
        EXPECT_EQ(control->geometry(), c.twips) << c.name;
    }
    EXPECT_EQ(window_.windowTitle(), "Install Quarnet");
    EXPECT_EQ(window_.size(), Twips(0, 0, 4680, 1200).size());
    // An equal minimum and maximum size is what stops the user from resizing the window.
    EXPECT_EQ(window_.minimumSize(), window_.maximumSize()) << "the window keeps its size";
    const Qt::WindowFlags flags = window_.windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// The window is placed before a window manager frames it: the frame it then
// adds (a title bar above) may move the centre by half its own size.
TEST_F(InstallToolTest, OpensInTheMiddleOfTheScreen) {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    const QPoint offset = window_.frameGeometry().center() - window_.screen()->availableGeometry().center();
    // The size the frame adds to the window. With a title bar of 30 pixels above and no borders,
    // the frame's centre lies 15 pixels higher than the window's, within the 30 / 2 + 1 allowed;
    // the 1 is for whole-pixel rounding.
    const QSize frame = window_.frameGeometry().size() - window_.size();
    EXPECT_LE(std::abs(offset.x()), frame.width() / 2 + 1) << offset.x();
    EXPECT_LE(std::abs(offset.y()), frame.height() / 2 + 1) << offset.y();
}

TEST_F(InstallToolTest, InstallDoesItsStepsAndClosesTheWindow) {
    machine_.SetProductFolder();
    // Has to exist before the press, since a modal box would hold up the click until someone
    // answers it.
    quarnet::testing::ModalAnswerer user;
    Press("cmdRun");
    // The two libraries' registrations and the category program.
    EXPECT_EQ(machine_.Starts().size(), 3u);
    ASSERT_EQ(machine_.HelpFileTable().size(), 1u);
    EXPECT_EQ(machine_.HelpFileTable()[0].data, (machine_.product / "help").string());
    EXPECT_TRUE(user.texts.empty()) << "a good installation shows nothing";
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(InstallToolTest, WithoutTheProductEachButtonSaysSoAndClosesTheWindow) {
    struct Case {
        const char* button;
        std::string text;
    };
    const Case cases[] = {
        {"cmdRun",
         "Korvane Desktop is not installed on this machine.\n"
         "Please install Korvane Desktop and Zandrel before installing this tool."},
        {"cmdUninstall", "Korvane Desktop is not installed on this machine.\nStopping uninstall."},
    };
    // Both cases use the same window: the first press closes it and the next Press shows it again.
    // A new answerer for each case keeps the first box's text out of the second comparison.
    for (const Case& c : cases) {
        quarnet::testing::ModalAnswerer user;
        Press(c.button);
        EXPECT_EQ(user.texts, std::vector<std::string>{c.text}) << c.button;
        EXPECT_FALSE(window_.isVisible()) << c.button;
    }
    EXPECT_TRUE(machine_.Starts().empty());
}

}  // namespace
}  // namespace quarnet::installer
