/*
 * Drives the main dialog's window with simulated keys, mouse clicks, drags and activation, and
 * checks what it reports to its controller. The controller is replaced by a recorder that writes
 * each event but resizing as a line of text, so a test compares whole event sequences, order
 * included. Most tests make the window active, clear the log, act, and compare. Others call the
 * window's own setters, layout and localization directly and check the resulting widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "datasets/DropData.h"
#include "dialog/DialogLayout.h"
#include "dialog/QuarnetDialogEvents.h"
#include "dialog/qt/FrmQuarnet.h"
#include "tests/support/QtWaits.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"
#include "ui/qt/Twips.h"

namespace quarnet {
namespace {

using C = ControlId;
using Log = std::vector<std::string>;
using testing::ActivateAndWait;

// Every event as one line, "down txtInDataset 86 2"; key presses are
// swallowed while swallowKeys is set.
class RecordingEvents final : public QuarnetDialogEvents {
public:
    void OnTextChanged(ControlId control) override { Add("text", control); }
    void OnFocusReceived(ControlId control) override { Add("focus", control); }
    // The code and the modifier mask are appended as numbers: Ctrl+V gives "86 2", a plain A gives
    // "65 0".
    void OnKeyDown(ControlId control, int keyCode, int shift) override {
        Add("down", control, " " + std::to_string(keyCode) + " " + std::to_string(shift));
    }
    // Returning true keeps the character from the field. The press is logged either way, so a
    // swallowed key still leaves its line.
    bool OnKeyPress(ControlId control, int character) override {
        Add("press", control, " " + std::to_string(character));
        return swallowKeys;
    }
    void OnRightButtonDown(ControlId control) override { Add("right", control); }
    void OnOptionClick(int index) override { log.push_back("option " + std::to_string(index)); }
    void OnClick(ControlId control) override { Add("click", control); }
    void OnHelpKey(ControlId control) override { Add("help", control); }
    // The answer decides whether the window accepts the drag. It is read from acceptDrags, so a
    // test can refuse drags without another recorder.
    bool OnDragOver(ControlId control, const DropData& data) override {
        Add("drag", control, data.HasFormat("text/uri-list") ? " files" : "");
        return acceptDrags;
    }
    void OnDrop(ControlId control, const DropData& data) override {
        Add("drop", control, " " + data.Data("text/uri-list"));
    }
    void OnLeave(ControlId control) override { Add("leave", control); }
    void OnActivate() override { log.push_back("activate"); }
    void OnResize(float, float) override {}
    void OnCloseRequested() override { log.push_back("close"); }

    // The lines of one kind only ("focus").
    Log Only(const std::string& kind) const {
        Log lines;
        for (const std::string& line : log) {
            // The blank after the kind is part of the match, so a kind never matches as the mere
            // start of a longer word. Lines without a blank, "activate" and "close", can't be
            // selected this way; tests compare the whole log for those.
            if (line.rfind(kind + " ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    // Shared by all handlers, in order of arrival. Tests clear it just before the action they
    // check, since showing the window and setting the focus add lines too.
    Log log;
    bool swallowKeys = false;
    bool acceptDrags = true;

private:
    void Add(const char* kind, ControlId control, const std::string& rest = "") {
        log.push_back(std::string(kind) + " " + ControlName(control) + rest);
    }
};

class FrmQuarnetTest : public ::testing::Test {
protected:
    // The recorder is attached before the window is shown, so tests that never call ShowActive
    // still see its events.
    void SetUp() override { window_.SetEvents(&events_); }

    // Shows the window and waits for its activation, then drops the lines this caused, so that a
    // test starts from an empty log.
    void ShowActive() {
        ASSERT_TRUE(ActivateAndWait(window_));
        events_.log.clear();
    }

    template <typename Widget = QWidget>
    Widget* W(ControlId id) const {
        // qobject_cast gives null when the control is not of the type asked for, so the type given
        // must fit the control.
        return qobject_cast<Widget*>(window_.Widget(id));
    }

    // The window needs the registry of host_, which in turn is built on the path of dir_, so this
    // order must stay.
    testing::TempDir dir_;
    testing::TestHost host_{dir_.Path()};
    FrmQuarnet window_{host_.registry};
    RecordingEvents events_;
};

TEST_F(FrmQuarnetTest, TypingReportsKeysInTheDesignsCodesAndTheTextChange) {
    ShowActive();
    window_.SetFocus(C::txtInDataset);
    events_.log.clear();
    QTest::keyClicks(W(C::txtInDataset), "A");
    // The order is part of the check: key down, then the character, and the text change last, once
    // the character is in the field.
    EXPECT_EQ(events_.log, (Log{"down txtInDataset 65 0", "press txtInDataset 65", "text txtInDataset"}));
    EXPECT_EQ(W<QLineEdit>(C::txtInDataset)->text(), "A");

    events_.log.clear();
    QTest::keyClick(W(C::txtInDataset), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Left);
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Delete);
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Backspace);
    // Ctrl is 17 with mask 2 and Shift is 16 with mask 1, each logged before the key it modifies.
    // So two combinations and three single keys make seven lines.
    EXPECT_EQ(events_.Only("down"), (Log{"down txtInDataset 17 2", "down txtInDataset 86 2", "down txtInDataset 16 1",
                                         "down txtInDataset 45 1", "down txtInDataset 37 0", "down txtInDataset 46 0",
                                         "down txtInDataset 8 0"}))
        << "Ctrl and Shift go down by themselves first";
    // Ctrl+V types 22, which is the code of V, 86, less 64. Backspace has a character too, 8.
    EXPECT_EQ(events_.Only("press"), (Log{"press txtInDataset 22", "press txtInDataset 8"}))
        << "Ctrl+V types its control character; Insert, arrows and Delete type nothing";

    events_.log.clear();
    QTest::mousePress(W(C::txtInDataset), Qt::RightButton);
    QTest::mouseRelease(W(C::txtInDataset), Qt::RightButton);
    // The press alone is reported; the release adds no second line.
    EXPECT_EQ(events_.Only("right"), Log{"right txtInDataset"});
}

TEST_F(FrmQuarnetTest, F1AsksForHelpOnTheFocusedControlAndNothingElse) {
    ShowActive();
    window_.SetFocus(C::txtPrjFile);
    QTest::keyClick(W(C::txtPrjFile), Qt::Key_F1);
    window_.SetFocus(C::cmdOK);
    QTest::keyClick(W(C::cmdOK), Qt::Key_F1);
    // Qt gives the keyboard focus only to a visible widget, so ctlBatch1 is shown before it is
    // asked to take it.
    window_.Widget(C::ctlBatch1)->show();
    window_.Widget(C::ctlBatch1)->setFocus();
    QTest::keyClick(window_.Widget(C::ctlBatch1), Qt::Key_F1);
    EXPECT_EQ(events_.Only("help"), (Log{"help txtPrjFile", "help cmdOK", "help ctlBatch1"}));
    EXPECT_EQ(events_.Only("down"), Log{}) << "F1 is no key of the field's: it would clear a change mark";
    EXPECT_EQ(W(C::txtPrjFile)->property("helpContextId").toInt(), 7200001);
}

// Only the dialog's own handlers change the fields: a drag over the input
// field is the controller's to take, every other field takes none, and a
// middle-button paste is reported as the paste it is.
TEST_F(FrmQuarnetTest, DropsGoToTheControllerOnTheInputOnlyAndAMiddleClickPasteIsAPaste) {
    ShowActive();
    // Plays Qt's part in a drag: the enter event goes first, and the drop follows only if the
    // enter was accepted. Returns whether it was.
    const auto drag = [&](C id) {
        QMimeData files;
        files.setData("text/uri-list", "file:///data/dem\r\n");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(W(id), &enter);
        const bool accepted = enter.isAccepted();
        if (accepted) {
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(W(id), &drop);
        }
        return accepted;
    };
    // Qt offers no drag to a widget whose acceptDrops is false, so for these five fields the flag
    // alone is enough to check.
    for (C id : {C::txtPrjFile, C::txtCellSize, C::txtXReg, C::txtYReg, C::txtOutDataset}) {
        EXPECT_FALSE(W(id)->acceptDrops()) << ControlName(id);
    }
    EXPECT_TRUE(W(C::txtInDataset)->acceptDrops());
    events_.log.clear();
    EXPECT_TRUE(drag(C::txtInDataset));
    EXPECT_EQ(events_.Only("drag"), Log{"drag txtInDataset files"});
    // The recorder gets the list as it was sent, line end included. It sets no text itself, so the
    // field must still be empty afterwards.
    EXPECT_EQ(events_.Only("drop"), Log{"drop txtInDataset file:///data/dem\r\n"});
    EXPECT_EQ(W<QLineEdit>(C::txtInDataset)->text(), "") << "the field's own text drop never runs";
    events_.acceptDrags = false;
    EXPECT_FALSE(drag(C::txtInDataset)) << "the controller refused it";

    events_.log.clear();
    // The middle click is reported with the same codes as Ctrl+V, 86 with mask 2 and then 22, so a
    // controller need not tell the two pastes apart.
    QTest::mouseClick(W(C::txtOutDataset), Qt::MiddleButton);
    EXPECT_EQ(events_.Only("down"), Log{"down txtOutDataset 86 2"});
    EXPECT_EQ(events_.Only("press"), Log{"press txtOutDataset 22"});
}

// Moving the focus on leaves a field; the window losing it does not.
TEST_F(FrmQuarnetTest, LeavingAFieldIsReportedWhenTheFocusMovesOn) {
    ShowActive();
    window_.SetFocus(C::txtInDataset);
    events_.log.clear();
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Tab);
    EXPECT_EQ(events_.Only("leave"), Log{"leave txtInDataset"});
    // The log is not cleared before the second window takes over, so a single line after it means
    // that losing the window added none.
    QWidget other;
    ASSERT_TRUE(ActivateAndWait(other));
    EXPECT_EQ(events_.Only("leave"), Log{"leave txtInDataset"}) << "nothing more";
}

TEST_F(FrmQuarnetTest, TextsSetByTheControllerRaiseTextChangedAsTyping) {
    // The window is not shown in this test, so no focus or activation lines mix with the text
    // events.
    window_.SetText(C::txtOutDataset, "/data/out");
    window_.SetText(C::txtOutDataset, "/data/out");
    window_.SetText(C::lblUnits0, "m");
    // QLineEdit's own textChanged stays silent when the text is the same, so the second line can't
    // come from that signal alone.
    EXPECT_EQ(events_.log, (Log{"text txtOutDataset", "text txtOutDataset"}))
        << "the same text again too; labels raise nothing";
    EXPECT_EQ(window_.Text(C::txtOutDataset), "/data/out");
    EXPECT_EQ(window_.Text(C::txtCellSize), "<optional>") << "as designed";
}

TEST_F(FrmQuarnetTest, EnterGoesToTheControllerAndNoDefaultButton) {
    ShowActive();
    window_.SetFocus(C::txtPrjFile);
    events_.log.clear();
    QTest::keyClick(W(C::txtPrjFile), Qt::Key_Return);
    // The whole log is compared here, so a click on any button would show as an extra line.
    EXPECT_EQ(events_.log, (Log{"down txtPrjFile 13 0", "press txtPrjFile 13"})) << "no button is clicked";

    events_.swallowKeys = true;
    events_.log.clear();
    QTest::keyClicks(W(C::txtPrjFile), "x");
    // The key code is that of the capital X, 88, while the character is the small x, 120.
    EXPECT_EQ(events_.log, (Log{"down txtPrjFile 88 0", "press txtPrjFile 120"}));
    EXPECT_EQ(W<QLineEdit>(C::txtPrjFile)->text(), "") << "a swallowed key never reaches the text box";
}

TEST_F(FrmQuarnetTest, TabFollowsTheDesignsOrderWithTheOptionButtonsAsOneStop) {
    ShowActive();
    window_.SetFocus(C::txtInDataset);
    // Presses Tab 14 times from wherever the focus is and collects the object names. Fourteen is
    // one full round: the last stop is txtInDataset, where it began.
    const auto tabsFrom = [&] {
        std::vector<std::string> visited;
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        return visited;
    };
    events_.log.clear();
    // Only optResamplingMethod0 appears among the option buttons, as it is the selected one at the
    // start.
    EXPECT_EQ(tabsFrom(), (Log{"cmdGetInDataset", "txtPrjFile", "cmdGetPrjFile", "optResamplingMethod0", "txtCellSize",
                               "txtXReg", "txtYReg", "txtOutDataset", "cmdGetOutDataset", "cmdOK", "cmdCancel", "cmdHelp",
                               "cmdBatch", "txtInDataset"}));
    EXPECT_EQ(events_.Only("down"), Log{}) << "Tab raises no key events: they would clear a change mark";
    const Log focus = events_.Only("focus");
    // An assertion, not an expectation, because the next lines index the first two entries.
    ASSERT_GE(focus.size(), 2u);
    EXPECT_EQ(focus[0], "focus cmdGetInDataset");
    EXPECT_EQ(focus[1], "focus txtPrjFile");

    // With another button selected, the same Tab from cmdGetPrjFile must land on that button and
    // not on the first of the group.
    window_.SelectOption(2);
    window_.SetFocus(C::cmdGetPrjFile);
    QTest::keyClick(W(C::cmdGetPrjFile), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W(C::optResamplingMethod2)) << "the stop is the selected button";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), W(C::txtOutDataset)) << "a label's mnemonic focuses its text box";
}

TEST_F(FrmQuarnetTest, ReturningToTheWindowIsNoFocusChange) {
    ShowActive();
    window_.SetFocus(C::txtXReg);
    QWidget other;
    ASSERT_TRUE(ActivateAndWait(other));
    events_.log.clear();
    ASSERT_TRUE(ActivateAndWait(window_));
    // Qt puts the focus back on txtXReg by itself, but the whole log holds only the activation:
    // the field that had the focus before is not reported anew.
    EXPECT_EQ(events_.log, Log{"activate"});

    ASSERT_TRUE(ActivateAndWait(other));
    // Here the focus moves while the window is inactive. The log is cleared after the call, so the
    // line checked below comes from the later activation.
    window_.SetFocus(C::txtYReg);  // as after a message box, before the window is active again
    events_.log.clear();
    ASSERT_TRUE(ActivateAndWait(window_));
    EXPECT_EQ(events_.Only("focus"), Log{"focus txtYReg"}) << "the focus asked for arrives late, but arrives";
}

TEST_F(FrmQuarnetTest, EscapeClosingAndTheButtonsGoToTheController) {
    ShowActive();
    window_.SetFocus(C::txtInDataset);
    events_.log.clear();
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Escape);
    // Escape counts as a click on cmdCancel and leaves no key line, unlike Enter, which reaches
    // the controller as a key.
    EXPECT_EQ(events_.log, Log{"click cmdCancel"});

    events_.log.clear();
    // close() stands for the user's request to close. It is reported and the window stays open;
    // CloseWindow, below, is the way to close it without an event.
    window_.close();
    EXPECT_EQ(events_.log, Log{"close"});
    EXPECT_TRUE(window_.isVisible()) << "the controller decides";

    events_.log.clear();
    QTest::mouseClick(W(C::cmdGetPrjFile), Qt::LeftButton);
    QTest::mouseClick(W(C::picArrow), Qt::LeftButton);
    window_.SetFocus(C::cmdHelp);
    QTest::keyClick(W(C::cmdHelp), Qt::Key_Return);
    // Focus moves log lines as well, so the clicks are filtered out here.
    EXPECT_EQ(events_.Only("click"), (Log{"click cmdGetPrjFile", "click picArrow", "click cmdHelp"}))
        << "Enter presses the focused button";

    events_.log.clear();
    window_.CloseWindow();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(events_.log, Log{});
}

TEST_F(FrmQuarnetTest, OptionButtonsReportTheirClicks) {
    ShowActive();
    EXPECT_EQ(window_.SelectedOption(), 0);
    window_.SelectOption(1);
    EXPECT_EQ(window_.SelectedOption(), 1);
    EXPECT_FALSE(W<QRadioButton>(C::optResamplingMethod0)->isChecked());
    QTest::mouseClick(W(C::optResamplingMethod2), Qt::LeftButton);
    EXPECT_EQ(window_.SelectedOption(), 2);
    QTest::keyClick(W(C::optResamplingMethod2), Qt::Key_Left);
    EXPECT_EQ(window_.SelectedOption(), 1) << "the arrow keys move among the buttons";
    // Selecting by code reports a click just as the mouse does: 1 comes from SelectOption, 2 from
    // the mouse and the last 1 from the arrow key.
    EXPECT_EQ(events_.Only("option"), (Log{"option 1", "option 2", "option 1"}));
}

TEST_F(FrmQuarnetTest, LayoutPutsEachControlInItsContainerInPixels) {
    DialogLayout layout;
    // The margins are taken before the resize, while the layout still has its starting size; the
    // resize then widens the window by 1500 twips.
    layout.MeasureMargins();
    layout.ResizeWindow(layout.Rect(C::frmQuarnet).width + 1500, layout.Rect(C::frmQuarnet).height, false);
    window_.ApplyLayout(layout);
    const TwipsRect& browse = layout.Rect(C::cmdGetOutDataset);
    const int left = TwipsToPixels(browse.left, &window_);
    const int top = TwipsToPixels(browse.top, &window_);
    // Both edges are converted and then subtracted. Converting the width by itself could round
    // differently and be a pixel off.
    EXPECT_EQ(W(C::cmdGetOutDataset)->geometry(),
              QRect(left, top, TwipsToPixels(browse.left + browse.width, &window_) - left,
                    TwipsToPixels(browse.top + browse.height, &window_) - top));
    // A widget's geometry is relative to its parent, so the right container matters as much as the
    // right numbers.
    EXPECT_EQ(W(C::cmdGetOutDataset)->parentWidget(), W(C::picParameters));
    EXPECT_EQ(W(C::txtYReg)->parentWidget(), W(C::fraGridOptions));
    EXPECT_EQ(window_.size(), QSize(TwipsToPixels(layout.Rect(C::frmQuarnet).width, &window_),
                                    TwipsToPixels(layout.Rect(C::frmQuarnet).height, &window_)));
}

TEST_F(FrmQuarnetTest, CaptionsComeFromTheResourceLibraryWithoutTextEvents) {
    // Both captions are overwritten first, so the texts checked below can only come from Localize.
    window_.SetText(C::lblInDataset, "design");
    window_.SetText(C::cmdBatch, "design");
    window_.Localize();
    EXPECT_EQ(window_.Caption(), "Project (coverages, grids)");
    EXPECT_EQ(window_.Text(C::lblInDataset), "&Input dataset:");
    // The blanks at the end belong to the caption and must survive loading.
    EXPECT_EQ(window_.Text(C::cmdBatch), "Batch   ");
    EXPECT_EQ(W<QGroupBox>(C::fraGridOptions)->title(), "Grid Options");
    EXPECT_EQ(window_.Text(C::optResamplingMethod2), "C&ubic");
    EXPECT_EQ(events_.log, Log{}) << "no text box is touched";
    EXPECT_EQ(W(C::cmdHelp)->property("helpContextId").toInt(), 7200011);
}

}  // namespace
}  // namespace quarnet
