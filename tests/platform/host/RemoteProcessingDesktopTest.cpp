// Remote processing from the windows, end to end on the local Slurm cluster
// and on a desktop with a window manager: the host with the real tool
// library, the tool's dialog sending its request to the cluster, the
// scheduling dialog, and the Remote Processing window's job list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <set>

#include "platform/components/ComponentIds.h"
#include "platform/components/ComponentLibraryFile.h"
#include "platform/components/ComponentRegistry.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/host/HostInstance.h"
#include "platform/host/ToolLoader.h"
#include "platform/host/catalog/CatalogModel.h"
#include "platform/host/qt/JobWatch.h"
#include "platform/host/qt/RemoteProcessingWindow.h"
#include "platform/host/qt/ZandrelWindow.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/SlurmServerJob.h"
#include "tests/support/GdalReadBack.h"
#include "tests/support/LocalCluster.h"
#include "tests/support/QtWaits.h"
#include "tests/support/RemoteTestSetup.h"
#include "tests/support/StubHttpServer.h"
#include "tests/support/TempDir.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using namespace quarnet::testing;

const std::string kToolLibrary = std::string(QUARNET_BIN_DIR) + "/../lib/libquarnet.so";

// Answers each modal window once it is active: the next queued step, or
// Enter for a message box; every message box's text is kept. A step runs
// after the timer's turn, so that a window it opens is answered too. A modal
// window still not active after a few seconds is clicked on, as a user does
// with a box the window manager left without the focus; unanswered, it
// would hold the test until it times out.
class ModalAnswerer {
public:
    using Step = std::function<void(QWidget&)>;
    ModalAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }
    void Then(Step step) { steps_.push_back(std::move(step)); }
    std::vector<std::string> texts;
    std::vector<std::string> titles;  // of the message boxes, as texts

private:
    void Answer() {
        QWidget* window = QApplication::activeModalWidget();
        ClickOnIfLeftInactive(window);
        if (window == nullptr || !window->isActiveWindow() || window == last_) return;
        last_ = window;
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr) texts.push_back(box->text().toStdString());
        if (box != nullptr) titles.push_back(box->windowTitle().toStdString());
        if (!steps_.empty()) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            QTimer::singleShot(0, window, [step = std::move(step), window] { step(*window); });
        } else if (box != nullptr) {
            box->accept();
        }
        // Tied to the timer: a reset still queued when the answerer goes
        // must not write into freed memory.
        QTimer::singleShot(0, &timer_, [this] { last_ = nullptr; });
    }
    void ClickOnIfLeftInactive(QWidget* window) {
        if (window == nullptr || window->isActiveWindow()) {
            inactive_ = nullptr;
            return;
        }
        if (window != inactive_) {
            inactive_ = window;
            inactiveSince_.start();
        } else if (inactiveSince_.elapsed() > 3000) {
            window->raise();
            window->activateWindow();
            inactiveSince_.start();
        }
    }
    QTimer timer_;
    std::deque<Step> steps_;
    QWidget* last_ = nullptr;
    QWidget* inactive_ = nullptr;
    QElapsedTimer inactiveSince_;
};

// A step that answers a question box with one of its buttons.
ModalAnswerer::Step Answer(QMessageBox::StandardButton button) {
    return [button](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        if (box == nullptr || box->button(button) == nullptr) {
            ADD_FAILURE() << "a question was to be asked, not " << window.windowTitle().toStdString();
            if (box != nullptr) box->accept();
            return;
        }
        box->button(button)->click();
    };
}

bool AnyTextHas(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& text : texts) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

long RequestIdIn(const std::vector<std::string>& texts) {
    std::smatch match;
    for (const auto& text : texts) {
        if (std::regex_search(text, match, std::regex(R"(request ID# (\d+)\))"))) return std::stol(match[1]);
    }
    return 0;
}

// Counts the turns of the window thread's event loop, by a timer of 20 ms,
// and the longest time between two of them.
class EventLoopTurns {
public:
    EventLoopTurns() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (count > 0) longestMs = std::max(longestMs, since_.elapsed());
            since_.start();
            ++count;
        });
        timer_.start();
    }
    int count = 0;
    qint64 longestMs = 0;

private:
    QTimer timer_;
    QElapsedTimer since_;
};

// The text of a column of the job's row in the job list; empty when the list has no such row.
QString JobCell(const QTableWidget& jobs, long id, int column) {
    for (int row = 0; row < jobs.rowCount(); ++row) {
        if (jobs.item(row, 0) != nullptr && jobs.item(row, 0)->text().toLong() == id && jobs.item(row, column)) {
            return jobs.item(row, column)->text();
        }
    }
    return {};
}

void AppendToHistory(const fs::path& documents, const std::string& lines) {
    std::ofstream(documents / "DorvixJobs.zdr", std::ios::app | std::ios::binary) << lines;
}

QDialog* ToolDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "frmQuarnet" && widget->isVisible()) return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

// The store, the user's side and the host instance of the whole program: the
// tool library takes its store from the environment once.
struct Desktop {
    Desktop() : setup(dir.Path(), std::to_string(::getpid())) {
        setenv("ZANDREL_REGISTRY_DIR", setup.storeFolder.c_str(), 1);
        components::ComponentRegistry registry(setup.host.store);
        components::ComponentLibraryFile library(kToolLibrary);
        library.RegisterServer(registry.Registrar());
        registry.AddClassToCategory(library.ClassIds().at(0), components::kToolboxToolsCategory, "tools");
    }
    TempDir dir;
    RemoteTestSetup setup;
};

class RemoteProcessingDesktopTest : public ::testing::Test {
protected:
    static Desktop& Shared() {
        static Desktop* desktop = new Desktop;
        return *desktop;
    }

    void SetUp() override {
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        QUARNET_REQUIRE_CLUSTER();
        std::vector<std::string> problems;
        loader_.LoadRegisteredTools(problems);
        ASSERT_EQ(loader_.Tools().size(), 1u);
        setup_.AddClusterConnection();
        window_ = std::make_unique<ZandrelWindow>(
            ZandrelContext{store_, instance_, HostPreferences{}, loader_.Tools(), QString::fromStdString(setup_.workspace.string())});
        window_->show();
    }
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "frmQuarnet") widget->close();
        }
    }

    // Opens the tool on the sample grid and fills the other fields as a user does.
    QDialog& OpenToolFor(const std::string& output) {
        EXPECT_TRUE(window_->SelectPath(QString::fromStdString(setup_.input.string())));
        window_->RunTool(loader_.Tools().front());
        QDialog* dialog = ToolDialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(ActivateAndWait(*dialog));
        Type(*dialog, "txtPrjFile", setup_.prj.string());
        Type(*dialog, "txtOutDataset", (setup_.workspace / output).string());
        return *dialog;
    }
    static void Type(QDialog& dialog, const char* field, const std::string& text) {
        auto* edit = dialog.findChild<QLineEdit*>(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    std::set<fs::path> JobFolders() const {
        std::set<fs::path> folders;
        std::error_code ec;
        for (const auto& folder : fs::directory_iterator(setup_.documents / "DorvixJobs", ec)) folders.insert(folder.path());
        return folders;
    }
    static void PressOk(QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    }

    RemoteTestSetup& setup_ = Shared().setup;
    registry::SqliteRegistryStore store_;
    HostInstance instance_{store_, std::to_string(::getpid()), HostPreferences{}};
    ToolLoader loader_{store_};
    std::unique_ptr<ZandrelWindow> window_;
    ModalAnswerer answerer_;
};

TEST_F(RemoteProcessingDesktopTest, OkSendsTheRequestAndTheNoticeNamesTheJob) {
    setup_.ProcessRemotely(true, false);
    QDialog& dialog = OpenToolFor("fromdialog");
    PressOk(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RequestIdIn(answerer_.texts) > 0; }, 20000)) << answerer_.texts.size();
    const long id = RequestIdIn(answerer_.texts);
    EXPECT_NE(answerer_.texts.back().find("Use the Remote Processing tool to track job status and view results."),
              std::string::npos);
    EXPECT_TRUE(QTest::qWaitFor([] { return ToolDialog() == nullptr; })) << "an accepted job closes the dialog";
    EXPECT_EQ(LocalCluster::Get().WaitForEnd(id), "COMPLETED");
    EXPECT_FALSE(CountCellsWithGdal(setup_.workspace / "fromdialog").empty());
}

// Scheduled from the dialog, the job waits for its time; the Remote
// Processing window lists it with Slurm's reason and cancels it.
TEST_F(RemoteProcessingDesktopTest, AScheduledJobWaitsAndTheRemoteProcessingWindowCancelsIt) {
    setup_.ProcessRemotely(true, true);
    const std::string history = setup_.History();
    QDialog& cancelled = OpenToolFor("never");
    answerer_.Then([](QWidget& scheduling) {
        scheduling.findChild<QPushButton*>("cmdCancel")->click();
    });
    PressOk(cancelled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr && cancelled.isActiveWindow(); }));
    QTest::qWait(200);
    EXPECT_TRUE(answerer_.texts.empty()) << "cancelling the schedule says nothing";
    EXPECT_EQ(ToolDialog(), &cancelled) << "and the dialog stays open";
    EXPECT_EQ(setup_.History(), history) << "nothing was sent";

    answerer_.Then([](QWidget& scheduling) {
        auto* start = scheduling.findChild<QDateTimeEdit*>("dtpStart");
        start->setDateTime(QDateTime::currentDateTime().addSecs(3600));
        scheduling.findChild<QPushButton*>("cmdOK")->click();
    });
    PressOk(cancelled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RequestIdIn(answerer_.texts) > 0; }, 20000));
    const long id = RequestIdIn(answerer_.texts);
    EXPECT_EQ(LocalCluster::Get().StateAndReason(id), "PENDING BeginTime");

    RemoteProcessingWindow& remote = window_->OpenRemoteProcessing();
    auto* jobs = remote.findChild<QTableWidget*>("tblJobs");
    ASSERT_GE(jobs->rowCount(), 1);
    EXPECT_EQ(jobs->item(0, 0)->text().toLong(), id) << "the newest first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return jobs->item(0, 1)->text() == "PENDING"; }, 20000))
        << jobs->item(0, 1)->text().toStdString();
    EXPECT_EQ(jobs->item(0, 2)->text(), "BeginTime");
    EXPECT_EQ(jobs->item(0, 6)->toolTip(), jobs->item(0, 6)->text()) << "a cut-off title is read whole in its tool tip";

    // Cancel asks first; No leaves the job waiting.
    jobs->selectRow(0);
    answerer_.Then(Answer(QMessageBox::No));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdCancelJob"), Qt::LeftButton);
    ASSERT_FALSE(answerer_.texts.empty());
    EXPECT_NE(answerer_.texts.back().find("Cancel the job of request ID# " + std::to_string(id)), std::string::npos)
        << answerer_.texts.back();
    EXPECT_EQ(LocalCluster::Get().StateAndReason(id), "PENDING BeginTime");
    answerer_.Then(Answer(QMessageBox::Yes));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdCancelJob"), Qt::LeftButton);
    EXPECT_EQ(LocalCluster::Get().WaitForEnd(id), "CANCELLED");
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdRefresh"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return jobs->item(0, 1)->text() == "CANCELLED"; }, 20000))
        << jobs->item(0, 1)->text().toStdString();

    // Once more: the window itself finds the job ended, and says so as its own finding.
    const std::size_t before = answerer_.texts.size();
    jobs->selectRow(0);
    answerer_.Then(Answer(QMessageBox::Yes));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdCancelJob"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer_.texts.size() > before + 1; }, 20000));
    EXPECT_NE(answerer_.texts.back().find("The job had already ended"), std::string::npos) << answerer_.texts.back();
    EXPECT_EQ(answerer_.titles.back(), "Cancel Job");
}

// The connection editor of the Remote Processing window: a refused field
// says why and keeps the editor open; the token is stored protected and
// never shown again; the switches reach this host's instance.
TEST_F(RemoteProcessingDesktopTest, TheWindowEditsConnectionsAndSwitches) {
    RemoteProcessingWindow& remote = window_->OpenRemoteProcessing();
    const auto fill = [](QWidget& editor, const char* name, const char* server) {
        editor.findChild<QLineEdit*>("txtName")->setText(name);
        editor.findChild<QLineEdit*>("txtServer")->setText(server);
        editor.findChild<QLineEdit*>("txtUser")->setText("ana");
        editor.findChild<QLineEdit*>("txtToken")->setText("a.b.c");
        editor.findChild<QPushButton*>("cmdOK")->click();
    };
    answerer_.Then([&](QWidget& editor) {
        for (auto* label : editor.findChildren<QLabel*>()) {
            if (label->text().contains('&')) {
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " is shown as it is written";
            }
        }
        fill(editor, "hpc", "hpc.example:6820");
    });
    answerer_.Then([](QWidget& refusal) { qobject_cast<QMessageBox*>(&refusal)->accept(); });
    answerer_.Then([&](QWidget& editor) { fill(editor, "hpc", "https://hpc.example:6820"); });
    answerer_.Then(Answer(QMessageBox::No));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
    ASSERT_EQ(answerer_.texts.size(), 2u);
    EXPECT_NE(answerer_.texts[0].find("the server name hpc.example:6820 is not an http"), std::string::npos);
    EXPECT_EQ(answerer_.texts[1], "The connection hpc is saved. Test it against its server now?");

    auto* connections = remote.findChild<QTableWidget*>("tblConnections");
    ASSERT_EQ(connections->rowCount(), 2);
    const std::string stored = setup_.host.settings.Read("Dorvix-hpc", "Password", "-99");
    EXPECT_TRUE(remote::PasswordConverter::IsProtected(stored)) << stored;
    answerer_.Then([](QWidget& editor) {
        EXPECT_EQ(editor.findChild<QLineEdit*>("txtToken")->text(), "") << "no token is shown";
        editor.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    const auto rowOf = [&](const QString& name) {
        for (int row = 0; row < connections->rowCount(); ++row) {
            if (connections->item(row, 0)->text() == name) return row;
        }
        return -1;
    };
    ASSERT_GE(rowOf("hpc"), 0);
    EXPECT_EQ(connections->item(rowOf("hpc"), 1)->toolTip(), "https://hpc.example:6820") << "the whole server in the tool tip";
    connections->selectRow(rowOf("hpc"));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdEdit"), Qt::LeftButton);
    EXPECT_EQ(answerer_.texts.size(), 2u) << "a cancelled edit offers no test";

    // An edited connection shows its new address at once, and its test says
    // that nothing answers there.
    answerer_.Then([&](QWidget& editor) { fill(editor, "hpc", "http://127.0.0.1:1"); });
    answerer_.Then(Answer(QMessageBox::Yes));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdEdit"), Qt::LeftButton);
    EXPECT_EQ(connections->item(rowOf("hpc"), 1)->text(), "http://127.0.0.1:1");
    EXPECT_EQ(connections->item(rowOf("hpc"), 1)->toolTip(), "http://127.0.0.1:1");
    ASSERT_EQ(answerer_.texts.size(), 4u);
    EXPECT_NE(answerer_.texts[3].find("Nothing answered at the server's address"), std::string::npos) << answerer_.texts[3];
    EXPECT_NE(answerer_.texts[3].find("nothing answered at http://127.0.0.1:1"), std::string::npos) << answerer_.texts[3];
    EXPECT_EQ(answerer_.titles.back(), "Test Connection");

    // The cluster's own connection, saved as it is, passes its test.
    connections->selectRow(rowOf("local"));
    answerer_.Then([](QWidget& editor) { editor.findChild<QPushButton*>("cmdOK")->click(); });
    answerer_.Then(Answer(QMessageBox::Yes));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdEdit"), Qt::LeftButton);
    ASSERT_EQ(answerer_.texts.size(), 6u);
    EXPECT_NE(answerer_.texts[5].find("answered, and took the user, the token and the partition of local"), std::string::npos)
        << answerer_.texts[5];

    connections->selectRow(rowOf("hpc"));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdSelect"), Qt::LeftButton);
    EXPECT_EQ(setup_.host.settings.Read("Dorvix", "SelectedServer", "-99"), "hpc");
    EXPECT_EQ(remote.findChild<QLabel*>("lblSelectedServer")->text(), "Jobs go to: hpc");
    remote.findChild<QCheckBox*>("chkProcessRemotely")->setChecked(false);
    EXPECT_EQ(setup_.host.settings.Read("Dorvix", "ProcessRemotely", "-1"), "0");
    remote.findChild<QCheckBox*>("chkScheduleJobs")->setChecked(false);
    EXPECT_EQ(setup_.host.settings.Read("Dorvix", "Schedule Jobs", "1"), "0");

    // Remove asks first; No keeps the connection.
    connections->selectRow(rowOf("hpc"));
    answerer_.Then(Answer(QMessageBox::No));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdRemove"), Qt::LeftButton);
    EXPECT_TRUE(AnyTextHas(answerer_.texts, "Remove the server connection hpc?"));
    EXPECT_GE(rowOf("hpc"), 0) << "No keeps it";
    connections->selectRow(rowOf("hpc"));
    answerer_.Then(Answer(QMessageBox::Yes));
    QTest::mouseClick(remote.findChild<QPushButton*>("cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(rowOf("hpc"), -1);
    EXPECT_EQ(connections->rowCount(), 1);
}

// A server that takes the connection and never answers holds no window:
// the Remote Processing window opens with its rows from the job history
// while the server holds the first question, the host's event loop goes on
// turning, and the server's three jobs cost one wait, not three.
TEST_F(RemoteProcessingDesktopTest, ASilentServerNeverHoldsTheWindows) {
    StubHttpServer silent;
    silent.AnswerAs(StubBody::Silent);
    setup_.tool.AddConnection({"mute", silent.Url(), "", "ana", ""}, "a.b.c");
    AppendToHistory(setup_.documents, "900001,Mute 1,1/3/2027 6:00:00 PM,Scheduled,mute\r\n"
                                      "900002,Mute 2,1/3/2027 6:01:00 PM,Scheduled,mute\r\n"
                                      "900003,Mute 3,1/3/2027 6:02:00 PM,Scheduled,mute\r\n");
    window_->Jobs().SetTimeouts({5, 30, 3});
    EventLoopTurns turns;
    RemoteProcessingWindow& remote = window_->OpenRemoteProcessing();
    auto* jobs = remote.findChild<QTableWidget*>("tblJobs");
    EXPECT_EQ(JobCell(*jobs, 900003, 6), "Mute 3") << "the rows are there at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.Received().empty(); }, 10000));
    const int before = turns.count;
    QTest::qWait(1000);
    EXPECT_EQ(JobCell(*jobs, 900003, 2), "asking the server...");
    EXPECT_GT(turns.count - before, 10) << "the window's thread turned while the server was silent";
    std::cout << "longest time between two turns of the event loop while the server was silent: " << turns.longestMs
              << " ms\n";
    RecordProperty("longest_turn_ms", static_cast<int>(turns.longestMs));

    const auto silentFor = [&](long id) { return JobCell(*jobs, id, 2).contains("took too long"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return silentFor(900001) && silentFor(900002) && silentFor(900003); }, 30000))
        << JobCell(*jobs, 900001, 2).toStdString();
    EXPECT_EQ(silent.Received().size(), 1u) << "one wait for the server, not one per job";
    EXPECT_EQ(JobCell(*jobs, 900001, 1), "UNKNOWN");
    setup_.tool.RemoveConnection("mute");
}

// A submission to a silent server waits in a window of its own, with the
// host's loop turning; stopping the wait says that the job was not sent and
// keeps the tool's dialog open, its folder gone and the history unchanged.
TEST_F(RemoteProcessingDesktopTest, ASubmissionWaitsInAWindowThatStopsTheWait) {
    StubHttpServer silent;
    silent.AnswerAs(StubBody::Silent);
    setup_.tool.AddConnection({"mute", silent.Url(), "", "ana", ""}, "a.b.c");
    setup_.tool.SelectServer("mute");
    setup_.ProcessRemotely(true, false);
    const std::string history = setup_.History();
    const std::set<fs::path> folders = JobFolders();
    QDialog& dialog = OpenToolFor("muted");
    EventLoopTurns turns;
    int turnsWhileWaiting = 0;
    QString waitingText;
    answerer_.Then([&](QWidget& wait) {
        EXPECT_EQ(wait.objectName(), "frmServerWait");
        const int before = turns.count;
        QTest::qWait(500);
        turnsWhileWaiting = turns.count - before;
        waitingText = wait.findChild<QLabel*>("lblWaiting")->text();
        QTest::mouseClick(wait.findChild<QPushButton*>("cmdStopWaiting"), Qt::LeftButton);
    });
    PressOk(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return AnyTextHas(answerer_.texts, "The wait for the server was stopped"); }, 30000))
        << (answerer_.texts.empty() ? "" : answerer_.texts.back());
    EXPECT_EQ(waitingText.toStdString(), "Sending the job to the server " + silent.Url() + "...");
    EXPECT_GT(turnsWhileWaiting, 5);
    EXPECT_EQ(answerer_.titles.back(), "Remote processing");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ToolDialog() == &dialog; })) << "the dialog stays open";
    EXPECT_EQ(setup_.History(), history);
    EXPECT_EQ(JobFolders(), folders) << "the job's folder is removed";
    setup_.tool.SelectServer("local");
    setup_.tool.RemoveConnection("mute");
}

// Jobs that end while the host runs are told in its status bar without a
// refresh; the one that failed names its failing request and the engine's
// words, the one with a warning is flagged; the notice opens the job.
TEST_F(RemoteProcessingDesktopTest, JobsThatEndAreToldAndTheirOutcomeShows) {
    window_->Jobs().SetInterval(300);
    const fs::path workspace = setup_.workspace / "covers";
    fs::create_directories(workspace);
    fs::copy(fs::path(QUARNET_FIXTURES_DIR) / "testdata" / "cov_polygons", workspace, fs::copy_options::recursive);
    const fs::path toNad83 = setup_.workspace / "to_nad83.prj";
    std::ofstream(toNad83) << "INPUT\nPROJECTION UTM\nZONE 13\nDATUM NAD27\nSPHEROID CLARKE1866\nUNITS METERS\n"
                              "PARAMETERS\nOUTPUT\nPROJECTION GEOGRAPHIC\nDATUM NAD83\nSPHEROID GRS80\nUNITS DD\n"
                              "PARAMETERS\nEND\n";
    remote::ServerJobSetup jobSetup;
    jobSetup.jobsFolder = setup_.documents / "DorvixJobs";
    jobSetup.engineProgram = std::string(QUARNET_BIN_DIR) + "/vel";
    const auto submit = [&](const std::vector<std::string>& requests, const std::string& title) {
        remote::SlurmServerJob job(jobSetup);
        job.SetServerName(LocalCluster::Get().Url());
        job.SetServerInstance(LocalCluster::Get().Partition());
        job.SetUserLogin(LocalCluster::Get().User());
        job.SetUserPassword(LocalCluster::Get().Token());
        long id = 0;
        std::string at;
        EXPECT_EQ(job.SubmitJob(id, requests, at, title), 0) << job.ServerReason();
        AppendToHistory(setup_.documents, std::to_string(id) + "," + title + ",1/3/2027 7:00:00 PM,Scheduled,local\r\n");
        return id;
    };
    const auto request = [&](const char* input, const char* output) {
        return "Project Cover " + (workspace / input).string() + " " + (workspace / output).string() + " " +
               toNad83.string();
    };
    const std::string failing = request("nosuch", "never");
    QPushButton& notice = window_->JobNotice();
    const auto toldOf = [&](long id) {
        return QTest::qWaitFor([&] { return notice.isVisible() && notice.text().contains(QString::number(id)); }, 60000);
    };
    const long withWarning = submit({request("polys", "nad83")}, "Warned");
    ASSERT_TRUE(toldOf(withWarning)) << notice.text().toStdString();
    EXPECT_EQ(notice.text(), QString("Job %1 (Warned) completed with warnings. Click to open it.").arg(withWarning));
    const long failed = submit({request("polys", "nad83b"), failing}, "Broken");
    ASSERT_TRUE(toldOf(failed)) << notice.text().toStdString();
    EXPECT_EQ(notice.text(), QString("Job %1 (Broken) failed. Click to open it.").arg(failed));

    RemoteProcessingWindow& remote = window_->OpenRemoteProcessing();
    auto* jobs = remote.findChild<QTableWidget*>("tblJobs");
    ASSERT_TRUE(QTest::qWaitFor([&] { return JobCell(*jobs, withWarning, 1) == "COMPLETED"; }, 60000));
    EXPECT_TRUE(JobCell(*jobs, withWarning, 2).startsWith("ended with 1 warning(s): Warning: "))
        << JobCell(*jobs, withWarning, 2).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return JobCell(*jobs, failed, 1) == "FAILED"; }, 60000));
    EXPECT_TRUE(JobCell(*jobs, failed, 2).startsWith(QString::fromStdString(failing + ": ")))
        << JobCell(*jobs, failed, 2).toStdString();
    EXPECT_TRUE(JobCell(*jobs, failed, 2).contains("nosuch")) << JobCell(*jobs, failed, 2).toStdString();

    // The notice opens the failed job's outcome, the failing request chosen.
    QString shownMessages;
    answerer_.Then([&](QWidget& details) {
        EXPECT_EQ(details.objectName(), "frmJobDetails");
        if (auto* messages = details.findChild<QWidget*>("txtMessages")) shownMessages = messages->property("plainText").toString();
        qobject_cast<QDialog*>(&details)->reject();
    });
    remote.close();
    QTest::mouseClick(&notice, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shownMessages.isEmpty(); }, 10000));
    EXPECT_TRUE(shownMessages.contains("nosuch")) << shownMessages.toStdString();
    EXPECT_FALSE(notice.isVisible());

    // Show in Catalog finds the new output in the host's catalog, and the
    // windows over it make way.
    RemoteProcessingWindow& again = window_->OpenRemoteProcessing();
    answerer_.Then([](QWidget& details) {
        QTest::mouseClick(details.findChild<QPushButton*>("cmdShowInCatalog"), Qt::LeftButton);
    });
    again.ShowJobDetails(withWarning);
    EXPECT_EQ(window_->Catalog().PathOf(window_->CatalogView().currentIndex()).toStdString(),
              (workspace / "nad83").string());
    EXPECT_FALSE(again.isVisible());
}

}  // namespace
}  // namespace zandrel
