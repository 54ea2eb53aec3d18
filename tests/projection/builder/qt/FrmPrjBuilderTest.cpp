// The builder's window on its real widgets: its design, the wiring of its
// events, and the keyword inserted by a real double-click with the real
// controller.
//
// Mouse events go through the window system's queue, so that a double-click
// is the press, release, press and release a user makes, not a lone
// double-click event that no press came before.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "projection/builder/PrjBuilder.h"
#include "projection/builder/qt/FrmPrjBuilder.h"
#include "resources/ResourceLibrary.h"
#include "tests/projection/builder/PrjBuilderTestBench.h"
#include "tests/support/QtWaits.h"
#include "ui/qt/Twips.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = PrjBuilderControl;
using Log = std::vector<std::string>;

// Every event as one line, "click cmdOK"; key presses are swallowed while
// swallowKeys is set.
class RecordingEvents final : public PrjBuilderEvents {
public:
    void OnListClick() override { log.push_back("list click"); }
    void OnListDoubleClick() override { log.push_back("list double-click"); }
    bool OnKeyPress(PrjBuilderControl control, int character) override {
        // The character is logged as its code, so a typed "A" ends in 65 and Return in 13.
        log.push_back(std::string("press ") + ControlName(control) + " " + std::to_string(character));
        return swallowKeys;
    }
    void OnClick(PrjBuilderControl control) override { log.push_back(std::string("click ") + ControlName(control)); }
    void OnHelpKey(PrjBuilderControl control) override { log.push_back(std::string("help ") + ControlName(control)); }
    void OnActivate() override { log.push_back("activate"); }
    void OnCloseRequested() override { log.push_back("close"); }

    Log log;
    bool swallowKeys = false;
};

class FrmPrjBuilderTest : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper. The test that called it goes on, with the
    // failure recorded.
    void ShowActive() { ASSERT_TRUE(ActivateAndWait(window_)); }
    template <typename Widget = QWidget>
    Widget* W(PrjBuilderControl id) const {
        // Gives null if the control is not of the widget type asked for.
        return qobject_cast<Widget*>(window_.Widget(id));
    }
    QPlainTextEdit* Content() const { return W<QPlainTextEdit>(C::rtbFile); }
    QListWidget* List() const { return W<QListWidget>(C::lstCommands); }

    PrjBuilderServicesBench bench_;
    // Declared after the bench because it is constructed with the registry of the bench's host.
    FrmPrjBuilder window_{bench_.host.registry};
};

// With the real controller.
class FrmPrjBuilderWithControllerTest : public FrmPrjBuilderTest {
protected:
    FrmPrjBuilderWithControllerTest() {
        // The controller is connected before the window becomes active, so that the activation
        // already reaches it.
        window_.SetEvents(&builder_);
        builder_.Load();
        ShowActive();
    }
    // builder_ belongs to this class and is destroyed before window_, which belongs to the base.
    // Without the disconnection, an event raised while the window goes down would reach a
    // controller that no longer exists.
    ~FrmPrjBuilderWithControllerTest() override { window_.SetEvents(nullptr); }

    void DoubleClickItem(const QString& keyword) {
        // The match has to be exact: a search for part of the text would find UNITS in ZUNITS as
        // well.
        const QList<QListWidgetItem*> found = List()->findItems(keyword, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list itself. The item must be scrolled into view, or its centre lies outside
        // and the click misses it.
        const QPoint centre = List()->visualItemRect(found.front()).center();
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    void PutCaret(int position) {
        QTextCursor cursor = Content()->textCursor();
        // textCursor() returns a copy, so moving it changes nothing on screen until it is set
        // back.
        cursor.setPosition(position);
        Content()->setTextCursor(cursor);
    }

    PrjBuilder builder_{window_, bench_.Services(), bench_.keywords};
};

TEST_F(FrmPrjBuilderTest, TheControlsSitWhereTheDesignPutsThem) {
    // Widths and heights below are differences of two converted edges. Converting a length by
    // itself, 6350 twips instead of 6450 and 100, can round to another pixel.
    const auto px = [&](int twips) { return TwipsToPixels(twips, &window_); };
    EXPECT_EQ(window_.size(), QSize(px(6555), px(6885)));
    EXPECT_EQ(window_.minimumSize(), window_.maximumSize()) << "a fixed dialog";
    EXPECT_FALSE(window_.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(W(C::Picture1)->geometry(), QRect(px(100), px(100), px(6450) - px(100), px(6355) - px(100)));
    EXPECT_EQ(W(C::rtbFile)->parentWidget(), W(C::Picture1));
    EXPECT_EQ(W(C::rtbFile)->geometry(), QRect(px(100), px(3255), px(5755) - px(100), px(6120) - px(3255)));
    EXPECT_EQ(W(C::cmdSave)->parentWidget(), W(C::Picture1));
    EXPECT_EQ(W(C::cmdOK)->parentWidget(), &window_);
    EXPECT_EQ(W(C::cmdOK)->geometry(), QRect(px(5400), px(6480), px(6400) - px(5400), px(6810) - px(6480)));
    const QRect picture = W(C::Picture1)->geometry();
    for (std::size_t i = 1; i < kPrjBuilderControlCount; ++i) {
        const auto id = static_cast<C>(i);
        // A control inside the picture has its geometry relative to the picture, so it is shifted
        // by the picture's corner before the comparison. The content window, for example, lies at
        // 3255 twips in the picture and so at about 3355 in the form.
        const QRect inForm = W(id)->parentWidget() == &window_ ? W(id)->geometry()
                                                                : W(id)->geometry().translated(picture.topLeft());
        EXPECT_TRUE(window_.rect().contains(inForm)) << ControlName(id) << " lies inside the form";
        EXPECT_EQ(W(id)->objectName().toStdString(), ControlName(id));
        EXPECT_EQ(W(id)->property("helpContextId").toInt(), 7200014) << ControlName(id);
    }
}

TEST_F(FrmPrjBuilderTest, TheDescriptionIsReadOnlyOnTheMenusColour) {
    auto* description = W<QPlainTextEdit>(C::txtDescribe);
    EXPECT_TRUE(description->isReadOnly());
    EXPECT_EQ(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_DOUBLE_EQ(description->font().pointSizeF(), 8.25);
    // Compared with the palette of the menus and not with a fixed colour, so the check holds under
    // whatever style the tests run with.
    EXPECT_EQ(description->palette().color(QPalette::Base), QApplication::palette("QMenu").color(QPalette::Window));
    EXPECT_FALSE(Content()->isReadOnly());
}

TEST_F(FrmPrjBuilderWithControllerTest, LoadLocalizesAndPutsThePictureOnSave) {
    EXPECT_EQ(window_.windowTitle().toStdString(), ResText(104));
    EXPECT_EQ(W<QLabel>(C::lblDescription)->text().toStdString(), ResText(100));
    EXPECT_TRUE(W<QLabel>(C::lblDescription)->wordWrap());
    EXPECT_EQ(W<QLabel>(C::lblArguments)->text().toStdString(), ResText(103));
    EXPECT_EQ(W<QPushButton>(C::cmdHelp)->text().toStdString(), ResText(25002));
    EXPECT_EQ(W(C::cmdSave)->toolTip().toStdString(), ResText(124));
    EXPECT_FALSE(W<QPushButton>(C::cmdSave)->icon().isNull());
    EXPECT_TRUE(QFontInfo(Content()->font()).fixedPitch()) << "the content keeps its columns after the locale's font";
    EXPECT_EQ(List()->count(), 19);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(window_.Text(C::txtDescribe), ResText(112));
}

TEST_F(FrmPrjBuilderWithControllerTest, DoubleClickingAnItemInsertsItsKeywordAtTheCaret) {
    struct Row {
        const char* name;
        QString content;
        int caret;
        QString keyword;
        QString expected;
        int expectedCaret;
    };
    // Positions here are Qt's, where a line break and a degree sign count as one each. After INPUT
    // the caret therefore ends at 5 + 1 + 11 = 17, where the controller's own CR LF text gives 18.
    // In the last row position 9 is the start of the second line, which is byte 11 for the
    // controller, so a slip in either conversion would put DATUM in the wrong place.
    const std::vector<Row> rows = {
        {"empty content", "", 0, "PROJECTION", "PROJECTION ", 11},
        {"after a line", "INPUT", 5, "PROJECTION", "INPUT\nPROJECTION ", 17},
        {"on the empty last line", "INPUT\n", 6, "UNITS", "INPUT\nUNITS ", 12},
        {"at the start", "OUTPUT", 0, "INPUT", "INPUT \nOUTPUT", 6},
        {"after the first character", "INPUT", 1, "END", "I\nEND NPUT", 6},
        {"after a line with a degree sign", QString::fromUtf8("/* 40\u00B0 N\nUNITS DD\n"), 9, "DATUM",
         QString::fromUtf8("/* 40\u00B0 N\nDATUM UNITS DD\n"), 15},
    };
    for (const Row& row : rows) {
        // Replaces the whole content, so the rows can share one window without seeing each other's
        // keywords.
        Content()->setPlainText(row.content);
        PutCaret(row.caret);
        List()->setFocus();
        DoubleClickItem(row.keyword);
        EXPECT_EQ(Content()->toPlainText(), row.expected) << row.name;
        EXPECT_EQ(Content()->textCursor().position(), row.expectedCaret) << row.name;
        EXPECT_EQ(QApplication::focusWidget(), Content()) << row.name;
        EXPECT_EQ(List()->currentItem()->text(), row.keyword) << row.name << ": the item clicked";
    }
    EXPECT_TRUE(bench_.reporter.reports.empty());
}

TEST_F(FrmPrjBuilderWithControllerTest, TabGoesDownTheFormThenAlongTheButtons) {
    List()->setFocus();
    std::vector<std::string> stops;
    // Six presses visit the other stops and the seventh returns to the list, which shows that the
    // tab order is a closed ring.
    for (int i = 0; i < 7; ++i) {
        // Sent to whichever widget holds the focus after the press before, as a real keyboard
        // would do.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"txtDescribe", "rtbFile", "cmdSave", "cmdHelp", "cmdCancel", "cmdOK",
                                               "lstCommands"}));
    EXPECT_EQ(Content()->toPlainText(), "") << "Tab leaves the content window and types nothing";
}

TEST_F(FrmPrjBuilderTest, KeysAndButtonsGoToTheController) {
    RecordingEvents events;
    window_.SetEvents(&events);
    ShowActive();
    // Showing the window raises an activation. It is checked and then cleared, so that the log
    // below holds only what the keys and buttons cause.
    EXPECT_EQ(events.log, Log{"activate"});
    events.log.clear();

    Content()->setFocus();
    QTest::keyClick(Content(), Qt::Key_F1);
    QTest::keyClicks(Content(), "A");
    // From here on the recorder answers true to every key press, so Return is logged but breaks no
    // line.
    events.swallowKeys = true;
    QTest::keyClick(Content(), Qt::Key_Return);
    EXPECT_EQ(Content()->toPlainText(), "A") << "a swallowed key never reaches the control";
    QTest::mouseClick(W(C::cmdSave), Qt::LeftButton);
    // Escape arrives as a click on Cancel and leaves no key press in the log, although the content
    // has the focus.
    QTest::keyClick(Content(), Qt::Key_Escape);
    window_.close();
    EXPECT_EQ(events.log, (Log{"help rtbFile", "press rtbFile 65", "press rtbFile 13", "click cmdSave",
                               "click cmdCancel", "close"}));
    EXPECT_TRUE(window_.isVisible()) << "the controller closes the window";
    // The recorder is a local and dies before the fixture's window, so the window must let go of
    // it first.
    window_.SetEvents(nullptr);
}

TEST_F(FrmPrjBuilderTest, F1WithNoControlFocusedAsksForHelpOnTheForm) {
    RecordingEvents events;
    window_.SetEvents(&events);
    ShowActive();
    events.log.clear();
    // With a focused control, F1 would be reported for that control. The window may have none,
    // hence the test for null.
    if (QWidget* focused = window_.focusWidget()) focused->clearFocus();
    QTest::keyClick(&window_, Qt::Key_F1);
    EXPECT_EQ(events.log, Log{"help frmPrjBuilder"});
    window_.SetEvents(nullptr);
}

TEST_F(FrmPrjBuilderTest, WhatTheProgramSetsRaisesNothing) {
    RecordingEvents events;
    // Connected before the changes, so that anything they raised would be logged. The window is
    // never shown here, so no activation gets into the log either.
    window_.SetEvents(&events);
    window_.AddListItem("INPUT");
    window_.AddListItem("OUTPUT");
    window_.SetListIndex(1);
    // CR LF goes in, the widget keeps a single line feed, and Text() gives CR LF back, so the
    // controller sees only its own form of the text.
    window_.SetText(C::rtbFile, "INPUT\r\nOUTPUT");
    EXPECT_EQ(events.log, Log{});
    EXPECT_EQ(window_.ListIndex(), 1);
    EXPECT_EQ(Content()->toPlainText(), "INPUT\nOUTPUT");
    EXPECT_EQ(window_.Text(C::rtbFile), "INPUT\r\nOUTPUT");
    // Position 7 is 5 letters and the two characters of CR LF; the widget counts the break once
    // and stands at 6. Reading the position must turn it back into 7.
    window_.SetCaretPosition(7);
    EXPECT_EQ(Content()->textCursor().position(), 6) << "after the line break";
    EXPECT_EQ(window_.CaretPosition(), 7u);
    window_.SetEvents(nullptr);
}

}  // namespace
}  // namespace quarnet
