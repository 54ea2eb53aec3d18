/*
 * Checks the output window and the progress window directly, with no run of the engine and with
 * input sent by Qt itself rather than through a window manager. The output window is tested for
 * its captions, its text, copying and layout. The progress window is driven through its model,
 * ProgressWindow, and read back from the FrmProcessing view, so a test shows that a change to the
 * one reaches the other. Each test builds its own windows on the fixture's fresh settings store.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTest>
#include <QTextEdit>

#include "execution/ProgressWindow.h"
#include "execution/RunResultReporter.h"
#include "execution/qt/FrmOutInfo.h"
#include "execution/qt/FrmProcessing.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

class WindowsTest : public ::testing::Test {
protected:
    // Declared before the host, which keeps its store in this folder and so must be destroyed
    // first.
    testing::TempDir dir_;
    testing::TestHost host_{dir_.Path()};
};

TEST_F(WindowsTest, OutputWindowShowsTheLinesAndCopiesTheSelection) {
    FrmOutInfo window(host_.settings, host_.registry);
    EXPECT_EQ(window.windowTitle(), "Error messages");
    EXPECT_EQ(window.findChild<QLabel*>("Label1")->text(), "The following messages were generated:");
    EXPECT_EQ(window.findChild<QPushButton*>("cmdOK")->text(), "OK");
    EXPECT_EQ(window.EditMenu()->title(), "&Edit");
    EXPECT_EQ(window.EditMenu()->actions().front()->text(), "&Copy");

    // Each entry is expected with a line break in front of it, so the empty last entry shows up as
    // the break that ends the text.
    window.SetOutputText(OutputText({"Row: 1 failed:", "Project Grid a b c", "  no such grid", ""}));
    EXPECT_EQ(window.OutputText(), "\nRow: 1 failed:\nProject Grid a b c\n  no such grid\n") << "it begins with a line break";

    auto* text = window.findChild<QTextEdit*>("rtbErrors");
    // A known text is put there first, so that finding the clipboard empty shows the copy wrote to
    // it.
    QApplication::clipboard()->setText("old");
    window.CopySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), "") << "nothing selected puts an empty text";
    QTextCursor cursor = text->textCursor();
    // Position 0 is the leading line break, so the selection starts at 1; from 1 to 15 are the 14
    // characters of "Row: 1 failed:".
    cursor.setPosition(1);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    window.CopySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), "Row: 1 failed:");
}

TEST_F(WindowsTest, OutputWindowResizesItsTextBox) {
    FrmOutInfo window(host_.settings, host_.registry);
    window.show();
    auto* text = window.findChild<QTextEdit*>("rtbErrors");
    auto* ok = window.findChild<QPushButton*>("cmdOK");
    window.resize(700, 500);
    // Lets the resize reach the window and its layout before the positions are read.
    QApplication::processEvents();
    // The text box's left margin is the unit of the whole layout. Were it 8, the box would be 700
    // - 32 = 668 wide and 500 - 280 = 220 high, with the button 32 below it.
    const int left = text->x();
    EXPECT_EQ(text->width(), 700 - 4 * left);
    EXPECT_EQ(text->height(), 500 - 35 * left);
    EXPECT_EQ(ok->y(), text->y() + text->height() + 4 * left);
    // By the same rule the width would be 2 - 4 = -2 margins and the height 20 - 35 = -15, so the
    // text box keeps its earlier width.
    window.resize(2 * left, 20 * left);  // too small: the sizes that do not fit are skipped
    QApplication::processEvents();
    EXPECT_EQ(text->width(), 700 - 4 * left);
}

TEST_F(WindowsTest, ProgressWindowFollowsItsModel) {
    FrmProcessing view(host_.registry);
    EXPECT_EQ(view.windowTitle(), "Processing...");
    ProgressWindow progress(view, host_.settings);
    progress.SetMessage("Processing request...");
    progress.Show();
    EXPECT_TRUE(view.IsVisible());
    EXPECT_FALSE(view.BarVisible()) << "one request: no bar";
    progress.SetShowProgressBar(true);
    progress.SetPercentComplete(100);
    progress.SetMessage("Processing request... 100%");
    EXPECT_TRUE(view.BarVisible());
    EXPECT_EQ(view.BarPosition(), 100);
    EXPECT_EQ(view.Label(), "Processing request... 100%");
    progress.SetTopmost(true);
    EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
    progress.Close();
    EXPECT_FALSE(view.IsVisible());
}

// Cancel asks the run to stop once; Escape leaves the window as it is; the
// next run's window starts with Cancel not pressed.
TEST_F(WindowsTest, ProgressWindowsCancelIsPressedOnceAndEscapeDoesNothing) {
    FrmProcessing view(host_.registry);
    ProgressWindow progress(view, host_.settings);
    auto* cancel = view.findChild<QPushButton*>("cmdCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    progress.SetMessage("Processing request...");
    progress.Show();
    // Sent straight to the widget, so no window manager or keyboard focus is needed.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(view.IsVisible()) << "Escape closed the window";
    EXPECT_FALSE(progress.CancelRequested());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(progress.CancelRequested());
    EXPECT_FALSE(cancel->isEnabled()) << "pressed once";
    EXPECT_TRUE(view.IsVisible()) << "the run closes the window, not Cancel";
    progress.Close();
    EXPECT_FALSE(view.IsVisible());
    progress.SetMessage("Processing request...");
    // Checked before the window is shown again: closing it and setting the next message are enough
    // to clear the request and enable the button.
    EXPECT_FALSE(progress.CancelRequested()) << "a new run";
    EXPECT_TRUE(cancel->isEnabled());
}

}  // namespace
}  // namespace quarnet
