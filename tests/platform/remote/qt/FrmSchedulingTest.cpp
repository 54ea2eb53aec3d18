/*
 * Runs the scheduling dialog for real and plays the user from a timer: the answer is queued first,
 * runs once Show has the dialog on screen, and ends by clicking a button that lets Show return.
 * The outcome is then read through ExecutionTime and DorvixConnection. Widgets are found by object
 * name, so renaming one in the dialog breaks these tests at run time, not when they are compiled.
 */
#include "platform/remote/qt/FrmScheduling.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace zandrel::remote {
namespace {

// Answers the dialog once it shows, as a user does.
void WhenShown(FrmScheduling& dialog, std::function<void()> answer) {
    // This must be queued before Show, which does not return until the dialog closes. With the
    // dialog as context object, Qt drops the timer if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, answer = std::move(answer)] {
        ASSERT_TRUE(dialog.isVisible());
        answer();
    });
}

TEST(FrmScheduling, OkGivesTheChosenTimeAndConnectionCancelGivesNoTime) {
    FrmScheduling dialog({"hpc", "local"});
    dialog.SetDorvixConnection("local");
    auto* connection = dialog.findChild<QComboBox*>("cboConnection");
    auto* start = dialog.findChild<QDateTimeEdit*>("dtpStart");
    EXPECT_EQ(connection->count(), 2);
    EXPECT_EQ(connection->currentText(), "local");
    EXPECT_GT(start->dateTime(), QDateTime::currentDateTime()) << "it offers a time to come";

    const QDateTime chosen = QDateTime::currentDateTime().addDays(1);
    WhenShown(dialog, [&] {
        // Index 0 is "hpc", while "local" was preselected, so the result shows that the choice was
        // taken over.
        connection->setCurrentIndex(0);
        start->setDateTime(chosen);
        dialog.findChild<QPushButton*>("cmdOK")->click();
    });
    dialog.Show();
    // Seconds are cut to 00: a choice of 14:05:37 is returned as 14:05:00.
    EXPECT_EQ(dialog.ExecutionTime(), chosen.toString("yyyy-MM-dd HH:mm:00").toStdString());
    EXPECT_EQ(dialog.DorvixConnection(), "hpc");

    WhenShown(dialog, [&] { dialog.findChild<QPushButton*>("cmdCancel")->click(); });
    dialog.Show();
    EXPECT_EQ(dialog.ExecutionTime(), "") << "Cancel leaves it empty, also after an earlier OK";
}

// A time that went by while the dialog stood open is refused by the dialog
// itself, which says so and offers a time to come; nothing is sent for it.
TEST(FrmScheduling, OkRefusesATimeThatHasPassed) {
    FrmScheduling dialog({"local"});
    auto* start = dialog.findChild<QDateTimeEdit*>("dtpStart");
    auto* note = dialog.findChild<QLabel*>("lblNote");
    ASSERT_NE(note, nullptr);
    QString refusal;
    bool stillOpen = false;
    WhenShown(dialog, [&] {
        // As if the dialog had been open since 2001.
        start->setMinimumDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        start->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(10, 0)));
        dialog.findChild<QPushButton*>("cmdOK")->click();
        // Visibility and note are captured here, between OK and Cancel, because after Show returns
        // the dialog is closed in either case.
        stillOpen = dialog.isVisible();
        refusal = note->text();
        dialog.findChild<QPushButton*>("cmdCancel")->click();
    });
    dialog.Show();
    EXPECT_TRUE(stillOpen) << "the refusal keeps the dialog open";
    EXPECT_TRUE(refusal.startsWith("The start time 2001-01-01 10:00 has already passed (it is now ")) << refusal.toStdString();
    EXPECT_GT(start->dateTime(), QDateTime::currentDateTime()) << "it offers a time to come";
    EXPECT_EQ(dialog.ExecutionTime(), "");
}

TEST(FrmScheduling, AConnectionThatIsNotDefinedStaysAsItIs) {
    FrmScheduling dialog({"hpc"});
    dialog.SetDorvixConnection("gone");
    EXPECT_EQ(dialog.DorvixConnection(), "gone");
    FrmScheduling none({});
    EXPECT_FALSE(none.findChild<QPushButton*>("cmdOK")->isEnabled()) << "no connection to send a job to";
}

}  // namespace
}  // namespace zandrel::remote
