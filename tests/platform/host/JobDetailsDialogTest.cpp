/*
 * Checks the dialog that shows the outcome of a remote job: which request is selected first, the
 * texts and marks in the table, which buttons are enabled, and what they open. The tests build the
 * outcome by hand as a batch of three tasks, so no server is involved, and find the widgets by
 * object name. Two helpers stand in for the desktop: one closes message boxes from a timer while a
 * click is still blocked by them, the other receives the file addresses the dialog opens.
 */
#include "platform/host/qt/JobDetailsDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace zandrel {
namespace {

using quarnet::testing::TempDir;

// The id 7 reappears in the window title and in the names of the log files the batch below makes
// up.
const JobSummary kJob{7, "FAILED", "Quarnet", "cluster-a", "2027-01-03 18:40:00"};

remote::RequestOutcome Request(std::string line, std::string output, int task, bool ran, bool failed,
                               std::vector<std::string> messages = {}, std::filesystem::path log = {}) {
    remote::RequestOutcome request;
    request.line = std::move(line);
    request.output = std::move(output);
    request.task = task;
    request.ran = ran;
    // A task that ran counts as ended as well, so these tests have no request that is still
    // running.
    request.ended = ran;
    request.failed = failed;
    request.messages = std::move(messages);
    request.log = std::move(log);
    return request;
}

// A batch of three tasks: the first done, the second failed, the third not run.
struct Batch {
    // Declared before the outcome, whose paths point into this folder; the folder must exist for
    // as long as a dialog shows them.
    TempDir folder;
    remote::JobOutcome outcome;

    // Only the first task's output folder and log are really created. The second names an output
    // that does not exist and a log that is never written, and the third has no log path at all;
    // the button test relies on these differences.
    Batch() {
        std::filesystem::create_directory(folder / "dem1");
        std::ofstream(folder / "job-7_1.out") << "log\n";
        outcome.folder = folder.Path();
        outcome.requests = {
            Request("Project Grid /d/dem " + (folder / "dem1").string() + " /p.prj # # # #", (folder / "dem1").string(),
                    1, true, false, {"Warning: the INPUT section names no datum.", "Project: done."},
                    folder / "job-7_1.out"),
            Request("Project Grid /d/dem /o/dem2 /p.prj # # # #", "/o/dem2", 2, true, true,
                    {"Project: the folder of the output /o/dem2 does not exist."}, folder / "job-7_2.out"),
            Request("Project Grid /d/dem /o/dem3 /p.prj # # # #", "/o/dem3", 3, false, false),
        };
        outcome.warnings = {"Warning: the INPUT section names no datum."};
        outcome.failures = {"task 3 was cancelled"};
        outcome.logs = {folder / "job-7_1.out"};
    }
};

// Reports a missing widget by name. ASSERT works only in functions that return void, so the
// failure is recorded with EXPECT and the null goes back to the caller.
template <typename T>
T* Find(QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QString CellText(QTableWidget& table, int row, int column) { return table.item(row, column)->text(); }

// Answers each message box that opens, noting its text.
class BoxAnswerer {
public:
    // A message box holds up the click that opened it but runs an event loop of its own, in which
    // this timer still fires. The object must therefore exist before the click, or nothing would
    // close the box.
    BoxAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->accept();
            }
        });
        timer_.start();
    }
    // One entry for each box, in the order they opened; an empty list means that no box was
    // answered.
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

TEST(JobDetailsDialog, ShowsTheFailedRequestFirstWithItsMessages) {
    Batch batch;
    JobDetailsDialog dialog(kJob, batch.outcome, {}, nullptr);
    EXPECT_EQ(dialog.objectName(), "frmJobDetails");
    EXPECT_EQ(dialog.windowTitle(), "Job 7");
    auto* table = Find<QTableWidget>(dialog, "tblRequests");
    ASSERT_EQ(table->rowCount(), 3);
    const char* outcomes[] = {"done", "failed", "not run"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(CellText(*table, row, 2), outcomes[row]) << row;
        // Rows keep the order of the tasks, so row 1 shows task 2. The failed request is brought
        // forward by selecting it, not by moving it to the top.
        EXPECT_EQ(CellText(*table, row, 1), QString::number(row + 1)) << row;
        EXPECT_EQ(table->item(row, 0)->toolTip(), CellText(*table, row, 0)) << "the whole line, however narrow";
        EXPECT_EQ(table->item(row, 0)->icon().isNull(), row != 1) << "only the failed one is marked";
    }
    EXPECT_EQ(table->selectedItems().front()->row(), 1) << "the first failed request is selected";
    auto* messages = Find<QPlainTextEdit>(dialog, "txtMessages");
    EXPECT_TRUE(messages->isReadOnly());
    EXPECT_EQ(messages->toPlainText(), "Project: the folder of the output /o/dem2 does not exist.");
    const QString failures = Find<QLabel>(dialog, "lblFailures")->text();
    // The task that never ran is not counted among the failed ones, so it is 1 of 3 and not 2. The
    // outcome's own failure line is listed as well, made into a sentence with a capital and a full
    // stop.
    EXPECT_TRUE(failures.contains("1 of 3 requests failed.")) << failures.toStdString();
    EXPECT_TRUE(failures.contains("Task 3 was cancelled.")) << failures.toStdString();
    EXPECT_NE(dialog.findChild<QGroupBox*>("grpWarnings"), nullptr);

    // Selecting another row must replace the messages, with one line for each message of that
    // request.
    table->selectRow(0);
    EXPECT_EQ(messages->toPlainText(), "Warning: the INPUT section names no datum.\nProject: done.");

    // Leaves just the successful request and builds a second dialog from it: with nothing to
    // report, the failure label and the warnings group must not exist at all, and the selection
    // falls to row 0.
    batch.outcome.requests.resize(1);
    batch.outcome.warnings.clear();
    batch.outcome.failures.clear();
    JobDetailsDialog done(kJob, batch.outcome, {}, nullptr);
    EXPECT_EQ(done.findChild<QLabel*>("lblFailures"), nullptr) << "nothing failed";
    EXPECT_EQ(done.findChild<QGroupBox*>("grpWarnings"), nullptr) << "no warnings";
    EXPECT_EQ(Find<QTableWidget>(done, "tblRequests")->selectedItems().front()->row(), 0) << "else the first";
}

// Each row's buttons: a log only where the task left one, the catalog only
// for an output that is on disk.
TEST(JobDetailsDialog, ButtonsFollowTheSelectedRequest) {
    Batch batch;
    std::vector<std::string> shown;
    bool catalogShows = true;
    // Stands in for the host's catalog: it notes the path it is asked for and answers whether it
    // could show it. The answer is captured by reference, so the test can change it between
    // clicks.
    JobDetailsDialog dialog(kJob, batch.outcome, [&](const std::string& output) {
        shown.push_back(output);
        return catalogShows;
    }, nullptr);
    auto* table = Find<QTableWidget>(dialog, "tblRequests");
    auto* openLog = Find<QPushButton>(dialog, "cmdOpenLog");
    auto* showInCatalog = Find<QPushButton>(dialog, "cmdShowInCatalog");
    // Row 1 expects the log button enabled although that file was never written, so a log path in
    // the request is enough. The catalog button does look at the disk: only the output of row 0
    // exists.
    const struct {
        int row;
        bool log, catalog;
    } rows[] = {{0, true, true}, {1, true, false}, {2, false, false}};
    for (const auto& row : rows) {
        table->selectRow(row.row);
        EXPECT_EQ(openLog->isEnabled(), row.log) << row.row;
        EXPECT_EQ(showInCatalog->isEnabled(), row.catalog) << row.row;
    }
    EXPECT_TRUE(Find<QPushButton>(dialog, "cmdOpenFolder")->isEnabled());

    table->selectRow(0);

    // Created just before the clicks that may open a box, and kept to the end of the test so that
    // it can answer the second one.
    const BoxAnswerer boxes;
    showInCatalog->click();
    EXPECT_TRUE(boxes.texts.empty()) << "the catalog showed it";
    catalogShows = false;
    showInCatalog->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], batch.outcome.requests[0].output);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "The catalog could not show " + batch.outcome.requests[0].output + ".");
}

// QDesktopServices calls the handler by the name of its slot, so the class needs Q_OBJECT and the
// moc output included at the end of the file.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(JobDetailsDialog, OpensTheTasksLogAndTheFolder) {
    Batch batch;
    UrlCatcher catcher;
    // Catches file addresses before they reach the desktop, so the clicks below start no outside
    // program.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    JobDetailsDialog dialog(kJob, batch.outcome, {}, nullptr);
    Find<QTableWidget>(dialog, "tblRequests")->selectRow(0);
    Find<QPushButton>(dialog, "cmdOpenLog")->click();
    Find<QPushButton>(dialog, "cmdOpenFolder")->click();
    // The handler must be taken back while catcher still exists, because Qt keeps only a pointer
    // to it.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.opened.size(), 2u);
    EXPECT_EQ(catcher.opened[0].toLocalFile().toStdString(), (batch.folder / "job-7_1.out").string());
    EXPECT_EQ(catcher.opened[1].toLocalFile().toStdString(), batch.folder.Path().string());
}

}  // namespace
}  // namespace zandrel

#include "JobDetailsDialogTest.moc"
