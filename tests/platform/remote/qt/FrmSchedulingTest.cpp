/*
 * Runs the scheduling dialog with a scripted user and checks the time and connection it reports.
 * The user's answer is queued before Show() and runs inside it; the results are read once Show()
 * has returned.
 */
#include "platform/remote/qt/FrmScheduling.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTimer>

namespace zandrel::remote {
namespace {

// Answers the dialog once it shows, as a user does.
void WhenShown(FrmScheduling& dialog, std::function<void()> answer) {
    // A zero timer waits for the event loop, which runs once Show() is under way, so this must be
    // called first. It fires once: each Show() needs its own.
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
        // Index 0 is hpc, the first name given to the constructor.
        connection->setCurrentIndex(0);
        start->setDateTime(chosen);
        dialog.findChild<QPushButton*>("cmdOK")->click();
    });
    dialog.Show();
    // The seconds are literal zeros in the format: a chosen 14:05:37 is reported as 14:05:00.
    EXPECT_EQ(dialog.ExecutionTime(), chosen.toString("yyyy-MM-dd HH:mm:00").toStdString());
    EXPECT_EQ(dialog.DorvixConnection(), "hpc");

    WhenShown(dialog, [&] { dialog.findChild<QPushButton*>("cmdCancel")->click(); });
    dialog.Show();
    EXPECT_EQ(dialog.ExecutionTime(), "") << "Cancel leaves it empty, also after an earlier OK";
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
