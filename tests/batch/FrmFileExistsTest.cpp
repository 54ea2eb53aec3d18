// frmFileExists on its real window: what each way of answering it gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "batch/FileExistsPrompt.h"
#include "batch/qt/QtFileExistsPrompt.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using Answer = std::function<void(QDialog&)>;

// Looks the button up by object name. QAbstractButton is the common base of push buttons and radio
// buttons, so one helper serves both kinds.
void Click(QDialog& form, const char* name) {
    QTest::mouseClick(form.findChild<QAbstractButton*>(name), Qt::LeftButton);
}

class FrmFileExistsTest : public ::testing::Test {
protected:
    // Asks as the script writer does, and answers as the user does once the
    // window is up.
    int Ask(const Answer& answer) {
        // AskSaveOperation blocks in the window's own event loop, so the answer has to be queued
        // before the call. The zero timer fires once that loop runs. Capturing by reference holds
        // because Ask is still on the stack then.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            shownTexts_ = {form->windowTitle(), form->findChild<QLabel*>("lblExists")->text(),
                           form->findChild<QRadioButton*>("OptAppend")->text(),
                           form->findChild<QRadioButton*>("optOverWrite")->text()};
            // Read before the answer is given, since most answers click a radio button and would
            // change what is seen here.
            appendChosenAtFirst_ = form->findChild<QRadioButton*>("OptAppend")->isChecked();
            answer(*form);
        });
        return prompt_.AskSaveOperation("Append to file: /w/b.teq", "Overwrite file: /w/b.teq");
    }

    testing::TempDir dir_;
    testing::TestHost host_{dir_.Path() / "store"};
    QtFileExistsPrompt prompt_{host_.registry, host_.settings, nullptr};
    QStringList shownTexts_;
    bool appendChosenAtFirst_ = false;
};

TEST_F(FrmFileExistsTest, EachWayOfAnsweringGivesItsSaveOperation) {
    struct Case {
        const char* name;
        Answer answer;
        int operation;
    };
    const Case cases[] = {
        {"OK untouched appends", [](QDialog& f) { Click(f, "cmdOk"); }, kAppendToScript},
        {"Overwrite, Append, OK appends",
         [](QDialog& f) { Click(f, "optOverWrite"), Click(f, "OptAppend"), Click(f, "cmdOk"); }, kAppendToScript},
        {"Overwrite and OK", [](QDialog& f) { Click(f, "optOverWrite"), Click(f, "cmdOk"); }, kOverwriteScript},
        {"Cancel", [](QDialog& f) { Click(f, "optOverWrite"), Click(f, "cmdCancel"); }, kSaveCancelled},
        {"Escape cancels", [](QDialog& f) { QTest::keyClick(&f, Qt::Key_Escape); }, kSaveCancelled},
        {"the close box keeps the choice",
         [](QDialog& f) {
             // close() presses no button, so the result comes from the radio button chosen before
             // it. Escape, in contrast, gives kSaveCancelled.
             Click(f, "optOverWrite");
             f.close();
         },
         kOverwriteScript},
        {"Help does nothing", [](QDialog& f) { Click(f, "cmdHelp"), Click(f, "cmdOk"); }, kAppendToScript},
    };
    // All cases share one prompt_, so a choice that outlived its window would show here: the
    // Cancel case follows one that ended on Overwrite and must still find Append checked.
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(c.answer), c.operation) << c.name;
        EXPECT_TRUE(appendChosenAtFirst_) << c.name << ": every showing starts with Append";
    }
    // These are the texts of the last showing, as each Ask replaces them. The title and the label
    // come from the resources, the two options from the arguments of AskSaveOperation.
    EXPECT_EQ(shownTexts_, (QStringList{QString::fromStdString(ResText(25107)), QString::fromStdString(ResText(25108)),
                                        "Append to file: /w/b.teq", "Overwrite file: /w/b.teq"}));
}

}  // namespace
}  // namespace quarnet
