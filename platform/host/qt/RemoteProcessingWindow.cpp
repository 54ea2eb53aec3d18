/*
 * A window where the user keeps the server connections and follows, inspects and cancels remote
 * jobs. It works on two sources: the settings behind tool_, changed through Try and shown again by
 * ShowConnections, and the rows of the JobWatch, whose signals redraw the job table. The tables
 * themselves hold the current choice: the name or request ID in column 0 is read back and looked
 * up when a button is pressed. Testing a connection and cancelling a job go through WaitForServer,
 * which clears the stop_ flag that http_ was given at construction.
 */
#include "platform/host/qt/RemoteProcessingWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QMenu>
#include <QTime>

#include "platform/host/qt/JobDetailsDialog.h"
#include "platform/host/qt/JobWatch.h"
#include "platform/host/qt/ServerConnectionDialog.h"
#include "platform/remote/JobFolder.h"
#include "platform/remote/JobOutcome.h"
#include "platform/remote/ServerMessages.h"
#include "platform/remote/ServerStatus.h"
#include "platform/remote/SlurmRestApi.h"
#include "platform/remote/qt/ServerWaitDialog.h"

namespace zandrel {
namespace {

// The same three bounds a JobWatch starts with, here for the requests the window makes itself
// through http_; the watch's queries have bounds of their own.
constexpr remote::HttpTimeouts kWindowTimeouts{5, 15, 15};

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// At most one whole row can be selected, and no cell can be edited. The second matters beyond
// looks: column 0 is read back as the key of a connection or a job, so its text must stay what
// SetRow wrote.
QTableWidget* Table(const char* name, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // One line a row: a long text is cut off, and read whole in its tool tip.
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    return table;
}

// Each cell's whole text is its tool tip: a narrow column cuts it off.
void SetRow(QTableWidget& table, int row, const QStringList& texts) {
    // The row must exist already: the callers set the row count first. setItem hands the new item
    // to the table and deletes the one it replaces, so an icon put on the old item goes with it;
    // ShowJob counts on that.
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setToolTip(texts[column]);
        table.setItem(row, column, item);
    }
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Never answered yet: a row asked again shows its last answer meanwhile.
bool AwaitingFirstAnswer(const remote::JobRow& row) {
    return row.asking && row.state.state.empty() && row.problem.empty();
}

// The order matters: a row still waiting for its first answer has an empty state too, and would
// read UNKNOWN if it were not tested first. The text also goes into the summary of the details
// dialog.
QString StateOf(const remote::JobRow& row) {
    if (AwaitingFirstAnswer(row)) return QObject::tr("...");
    if (row.state.state.empty()) return QObject::tr("UNKNOWN");
    return Q(row.state.state);
}

// Why a job waits; why its state is not known; or, for an ended job, what
// failed and the warnings it ended with.
QString ReasonOf(const remote::JobRow& row) {
    if (AwaitingFirstAnswer(row)) return QObject::tr("asking the server...");
    if (row.state.state.empty()) return Q(row.problem);
    // A failure goes before warnings, and both go before the server's own reason. Of several
    // warnings just the first is quoted, after their number: with three the cell reads "ended with
    // 3 warning(s): " and the first one's text.
    if (!row.failure.empty()) return Q(row.failure);
    if (!row.warnings.empty()) {
        return QObject::tr("ended with %n warning(s): %1", "", static_cast<int>(row.warnings.size()))
            .arg(Q(row.warnings.front()));
    }
    return Q(row.state.reason);
}

QString TasksOf(const remote::JobRow& row) {
    // A job of one task has no progress to tell beyond its state, so its cell stays empty; with 8
    // tasks of which 3 have finished it reads "3 of 8 ended".
    if (row.state.state.empty() || row.state.tasks < 2) return {};
    return QObject::tr("%1 of %2 ended").arg(row.state.finished).arg(row.state.tasks);
}

// Without a selection the current row stands in for it. currentRow() is -1 when there is none
// either, so callers test for a row below 0 before they use it.
int SelectedRow(const QTableWidget& table) {
    const QModelIndexList rows = table.selectionModel()->selectedRows();
    return rows.isEmpty() ? table.currentRow() : rows.front().row();
}

}  // namespace

// The watch is kept by reference and must outlive the window. http_ keeps the address of stop_,
// the same flag WaitForServer clears and hands to its dialog, and tool_ is built on http_ and
// converter_, so these have to be constructed before it.
RemoteProcessingWindow::RemoteProcessingWindow(registry::RegistryStore& store, const std::string& instanceKey,
                                               JobWatch& jobs, CatalogShower showInCatalog, QWidget* parent)
    : QDialog(parent), http_(kWindowTimeouts, &stop_), tool_(store, converter_, http_, instanceKey), watch_(jobs),
      showInCatalog_(std::move(showInCatalog)) {
    setObjectName("frmRemoteProcessing");
    setWindowTitle(tr("Remote Processing"));
    schedule_ = new QCheckBox(tr("&Schedule jobs (ask when each job is to start)"), this);
    schedule_->setObjectName("chkScheduleJobs");
    remote_ = new QCheckBox(tr("&Process remotely (tools send their requests to the selected server)"), this);
    remote_->setObjectName("chkProcessRemotely");
    // A toggle is stored at once; there is no OK button to wait for. Through Try the box then
    // shows what the settings hold, also when storing failed.
    connect(schedule_, &QCheckBox::toggled, this, [this](bool on) { Try([&] { tool_.SetScheduleJobs(on); }); });
    connect(remote_, &QCheckBox::toggled, this, [this](bool on) { Try([&] { tool_.SetProcessRemotely(on); }); });
    auto* paths = new QLabel(tr("A job runs on the cluster's nodes with the paths it was given: the data, the "
                                "projection files and the job history's folder must be on a file system the nodes "
                                "share, at the same paths."),
                             this);
    paths->setWordWrap(true);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildConnections());
    layout->addWidget(schedule_);
    layout->addWidget(remote_);
    layout->addWidget(BuildJobs(), 1);
    layout->addWidget(paths);
    layout->addWidget(close);
    // Comes after both check boxes and BuildConnections, because it fills the widgets they create.
    ShowConnections();
    connect(&watch_, &JobWatch::RowsRead, this, &RemoteProcessingWindow::ShowJobs);
    connect(&watch_, &JobWatch::RowAnswered, this, &RemoteProcessingWindow::ShowJob);
    connect(&watch_, &JobWatch::QueryEnded, this, &RemoteProcessingWindow::ShowQueryState);
    // The watch may have read its rows before this window was opened, and its signals are not
    // repeated for a new listener, so what it has so far is drawn here. No query is started by
    // opening the window.
    ShowJobs();
    resize(960, 640);
}

QWidget* RemoteProcessingWindow::BuildConnections() {
    auto* group = new QGroupBox(tr("Server connections"), this);
    connections_ = Table("tblConnections", {tr("Name"), tr("Server"), tr("Partition"), tr("User")}, group);
    // A few connections at most: the room goes to the jobs.
    connections_->setMaximumHeight(connections_->horizontalHeader()->sizeHint().height() +
                                   4 * connections_->verticalHeader()->defaultSectionSize() + 4);
    connections_->setColumnWidth(1, 260);
    selected_ = new QLabel(group);
    selected_->setObjectName("lblSelectedServer");
    auto* add = Button(tr("&Add..."), "cmdAdd", group);
    auto* edit = Button(tr("&Edit..."), "cmdEdit", group);
    auto* remove = Button(tr("&Remove"), "cmdRemove", group);
    auto* select = Button(tr("Send &Jobs Here"), "cmdSelect", group);
    connect(add, &QPushButton::clicked, this, [this] { EditConnection(true); });
    connect(edit, &QPushButton::clicked, this, [this] { EditConnection(false); });
    connect(remove, &QPushButton::clicked, this, &RemoteProcessingWindow::RemoveConnection);
    connect(select, &QPushButton::clicked, this, &RemoteProcessingWindow::SelectConnection);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, edit, remove, select}) buttons->addWidget(button);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(connections_, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(row);
    layout->addWidget(selected_);
    return group;
}

// The column order is shared with ShowJob, which writes the cells by position; CurrentJob and
// SelectJob read the request ID from column 0, and the state icon goes to column 1. A change here
// has to be made there too.
QWidget* RemoteProcessingWindow::BuildJobs() {
    auto* group = new QGroupBox(tr("Jobs"), this);
    jobs_ = Table("tblJobs", {tr("Request ID"), tr("State"), tr("Reason"), tr("Tasks"), tr("Start"), tr("Server"),
                              tr("Title")}, group);
    QHeaderView* header = jobs_->horizontalHeader();
    // These columns are as wide as their contents, and Reason takes the width left over.
    for (const int column : {0, 1, 3, 4}) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // Table() made the last column stretch. Left on, Title would not keep its width of 140 and
    // would compete with Reason for the free room.
    header->setStretchLastSection(false);
    jobs_->setColumnWidth(5, 90);
    jobs_->setColumnWidth(6, 140);
    // Without this policy the table does not emit customContextMenuRequested, and ShowJobMenu
    // would not be called.
    jobs_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(jobs_, &QTableWidget::customContextMenuRequested, this, &RemoteProcessingWindow::ShowJobMenu);
    connect(jobs_, &QTableWidget::cellDoubleClicked, this, [this] { ShowJobDetails(CurrentJob()); });
    queryState_ = new QLabel(group);
    queryState_->setObjectName("lblJobsAsked");
    auto* refresh = Button(tr("Re&fresh"), "cmdRefresh", group);
    auto* details = Button(tr("&Details..."), "cmdJobDetails", group);
    auto* cancel = Button(tr("&Cancel Job"), "cmdCancelJob", group);
    connect(refresh, &QPushButton::clicked, this, &RemoteProcessingWindow::Refresh);
    connect(details, &QPushButton::clicked, this, [this] { ShowJobDetails(CurrentJob()); });
    connect(cancel, &QPushButton::clicked, this, &RemoteProcessingWindow::CancelJob);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {refresh, details, cancel}) buttons->addWidget(button);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(jobs_, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(row);
    layout->addWidget(queryState_);
    return group;
}

// The row that was current stays current.
void RemoteProcessingWindow::ShowConnections() {
    const remote::RemoteSettings& settings = tool_.Settings();
    // Read before the rows are written over, since the name comes from the cells. It is matched by
    // name and not by row number, as adding or removing a connection can move the others.
    const std::string current = CurrentConnection();
    connections_->setRowCount(static_cast<int>(settings.connections.size()));
    for (int row = 0; row < connections_->rowCount(); ++row) {
        const auto& c = settings.connections[static_cast<std::size_t>(row)];
        SetRow(*connections_, row, {Q(c.name), Q(c.serverName), Q(c.serverInstance), Q(c.userLogin)});
        if (c.name == current) connections_->selectRow(row);
    }
    selected_->setText(settings.selectedServer.empty() ? tr("Jobs go to: no server is selected")
                                                       : tr("Jobs go to: %1").arg(Q(settings.selectedServer)));
    // setChecked emits toggled when the value changes, and the handlers would store the setting
    // again and come back here through Try. The blockers hold until the end of the method.
    const QSignalBlocker scheduleBlocker(schedule_);
    const QSignalBlocker remoteBlocker(remote_);
    schedule_->setChecked(settings.scheduleJobs);
    // The setting may be absent, which shows as not checked.
    remote_->setChecked(settings.processRemotely.value_or(false));
}

// Runs one change of the settings and reports a std::exception it throws in a message box. Other
// types of exception pass through, and the widgets are then not brought up to date.
template <typename Change>
void RemoteProcessingWindow::Try(Change change) {
    try {
        change();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    // Done after a failure too: a box the user has just toggled would otherwise go on showing a
    // value that was not stored.
    ShowConnections();
}

// Empty when no row is current or its first cell has no item yet; callers take an empty name as no
// connection chosen.
std::string RemoteProcessingWindow::CurrentConnection() const {
    const int row = SelectedRow(*connections_);
    return row >= 0 && connections_->item(row, 0) ? connections_->item(row, 0)->text().toStdString() : std::string();
}

// A saved connection is offered a test against its server, so that a wrong
// address, partition or token shows now rather than with the first job.
void RemoteProcessingWindow::EditConnection(bool adding) {
    const remote::ServerConnection* existing = adding ? nullptr : tool_.Settings().Find(CurrentConnection());
    // Editing needs a connection that is still in the settings; with no row current the lookup by
    // an empty name is expected to find none, and nothing opens.
    if (!adding && existing == nullptr) return;
    std::string saved;
    ServerConnectionDialog dialog(
        existing,
        [this, &saved](const remote::ServerConnection& c, const std::string& token) {
            // Adding and editing end in the same call. The name is noted only after it, so it
            // stays empty if AddConnection throws; it is the name as saved, which the test below
            // looks up.
            tool_.AddConnection(c, token);
            saved = c.name;
        },
        this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    ShowConnections();
    // The jobs of a connection whose address or token was wrong are asked again.
    if (accepted) watch_.Refresh();
    if (accepted && Confirmed(tr("Test Connection"),
                              tr("The connection %1 is saved. Test it against its server now?").arg(Q(saved)))) {
        TestConnection(saved);
    }
}

// The server must answer for the connection's user and token and know its
// partition (or have a default one).
void RemoteProcessingWindow::TestConnection(const std::string& name) {
    // Looked up again by name, because saving may have changed the list that an earlier pointer
    // led into.
    const remote::ServerConnection* connection = tool_.Settings().Find(name);
    if (connection == nullptr) return;
    const remote::SlurmRestApi api(tool_.EndpointOf(*connection), http_);
    remote::SlurmAnswer answer;
    WaitForServer(tr("Testing the connection %1 against its server...").arg(Q(connection->name)), [&] {
        // The partition is asked for only when the first question was accepted, so the one answer
        // left is that of the step that failed, or of the last one when both went well.
        answer = api.Ready();
        if (answer.status == remote::status::kAccepted) answer = api.Partition(connection->serverInstance);
    });
    // A stopped wait is no verdict on the connection, so nothing is reported.
    if (answer.status == remote::status::kStopped) return;
    const QString title = tr("Test Connection");
    if (answer.status == remote::status::kAccepted) {
        QMessageBox::information(this, title,
                                 tr("The server at %2 answered, and took the user, the token and the partition of %1.")
                                     .arg(Q(connection->name), Q(connection->serverName)));
        return;
    }
    const auto [first, second] = remote::ServerErrorText(answer.status);
    QMessageBox::warning(this, title, Q(first + "\n" + second + (answer.reason.empty() ? "" : "\n" + answer.reason)));
}

// No is the default button, so that pressing Enter without reading changes nothing.
bool RemoteProcessingWindow::Confirmed(const QString& title, const QString& question) {
    return QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void RemoteProcessingWindow::RemoveConnection() {
    // The name is taken before the question and used after it, so the connection removed is the
    // one the question named.
    const std::string name = CurrentConnection();
    if (name.empty()) return;
    if (!Confirmed(tr("Remove Connection"), tr("Remove the server connection %1?").arg(Q(name)))) return;
    Try([&] { tool_.RemoveConnection(name); });
}

void RemoteProcessingWindow::SelectConnection() {
    const std::string name = CurrentConnection();
    if (!name.empty()) Try([&] { tool_.SelectServer(name); });
}

void RemoteProcessingWindow::Refresh() {
    tool_.Reload();
    ShowConnections();
    // If a query is under way, the watch only notes that another is to follow, and the rows are
    // read again when that one starts.
    watch_.Refresh();
    ShowQueryState();
}

void RemoteProcessingWindow::WaitForServer(const QString& what, const std::function<void()>& call) {
    // A flag left set by an earlier stopped wait would stop the next call as well. Callers read
    // what the call wrote as soon as this method returns, so the call must have finished by then.
    stop_ = false;
    remote::ServerWaitDialog::Wait(this, what, stop_, call);
}

// Newest first; the job that was current stays current.
void RemoteProcessingWindow::ShowJobs() {
    // Kept as a request ID, not as a row number: the newest job is on top, so one new job moves
    // the job in row 0 to row 1. 0 stands for no current job.
    const long current = CurrentJob();
    const auto& rows = watch_.Rows();
    // The count comes first, as ShowJob works out its table row from the number of rows and writes
    // into a row that must exist.
    jobs_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) ShowJob(static_cast<int>(i));
    if (current != 0) SelectJob(current);
    ShowQueryState();
}

void RemoteProcessingWindow::ShowJob(int index) {
    const auto& rows = watch_.Rows();
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
    const auto& row = rows[static_cast<std::size_t>(index)];
    // Rows() runs oldest first and the table newest first: of 5 rows, index 4 goes to table row 0
    // and index 0 to table row 4.
    const int tableRow = static_cast<int>(rows.size()) - 1 - index;
    SetRow(*jobs_, tableRow,
           {QString::number(row.record.requestId), StateOf(row), ReasonOf(row), TasksOf(row),
            Q(row.record.executionTime), Q(row.record.connection), Q(row.record.title)});
    QTableWidgetItem* state = jobs_->item(tableRow, 1);
    // SetRow has just made this item, so it has no icon from an earlier state. A job that is
    // FAILED without a failure text gets the critical icon as well, and a failure hides the
    // warning icon.
    if (!row.failure.empty() || row.state.state == "FAILED") {
        state->setIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
    } else if (!row.warnings.empty()) {
        state->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
}

// Relies on the watch's order of events: it starts its thread before it emits RowsRead, and joins
// it before QueryEnded, so Asking() is already right in both. The time shown is that of this call.
void RemoteProcessingWindow::ShowQueryState() {
    queryState_->setText(watch_.Asking() ? tr("Asking the servers about the jobs...")
                                         : tr("States as of %1; the list is asked again while a job waits or runs.")
                                               .arg(QTime::currentTime().toString("HH:mm:ss")));
}

// 0 when no row is current, and also when the text is not a number, since toLong() then gives 0.
long RemoteProcessingWindow::CurrentJob() const {
    const int row = SelectedRow(*jobs_);
    return row >= 0 && jobs_->item(row, 0) ? jobs_->item(row, 0)->text().toLong() : 0;
}

// False when the job is not in the table; ShowJobs ignores that, and the job is then simply not
// selected again.
bool RemoteProcessingWindow::SelectJob(long requestId) {
    for (int row = 0; row < jobs_->rowCount(); ++row) {
        if (jobs_->item(row, 0) != nullptr && jobs_->item(row, 0)->text().toLong() == requestId) {
            jobs_->selectRow(row);
            jobs_->scrollToItem(jobs_->item(row, 0));
            return true;
        }
    }
    return false;
}

void RemoteProcessingWindow::ShowJobMenu(const QPoint& position) {
    // The position is in the coordinates of the viewport, hence the mapping through it below.
    // Under the last row rowAt gives -1 and no menu opens.
    const int row = jobs_->rowAt(position.y());
    if (row < 0) return;
    // Both actions work on the current job, so the row under the pointer has to become current
    // before the menu runs.
    jobs_->selectRow(row);
    QMenu menu(this);
    menu.addAction(tr("&Details..."), this, [this] { ShowJobDetails(CurrentJob()); });
    menu.addAction(tr("&Cancel Job"), this, &RemoteProcessingWindow::CancelJob);
    menu.exec(jobs_->viewport()->mapToGlobal(position));
}

void RemoteProcessingWindow::ShowJobDetails(long requestId) {
    const auto& rows = watch_.Rows();
    // Searched from the end, so that if a request ID occurs twice in the history the newer row is
    // taken.
    const auto row = std::find_if(rows.rbegin(), rows.rend(),
                                  [&](const remote::JobRow& r) { return r.record.requestId == requestId; });
    if (row == rows.rend()) return;
    const auto jobsFolder = tool_.JobsFolder();
    const auto folder = remote::FindJobFolder(jobsFolder, requestId);
    if (folder.empty()) {
        QMessageBox::information(this, tr("Job %1").arg(requestId),
                                 tr("The folder of job %1 is not in the jobs folder %2 any more: there is nothing to "
                                    "show of its outcome.")
                                     .arg(requestId)
                                     .arg(Q(jobsFolder.string())));
        return;
    }
    // Copied out of the row before the dialog opens: while exec() runs, the watch may read its
    // rows anew, and the iterator would then lead into a vector that was replaced.
    const JobSummary summary{requestId, StateOf(*row).toStdString(), row->record.title, row->record.connection,
                             row->record.executionTime};
    // Shown in the catalog, an output is what the user goes on with: the
    // windows over the catalog make way.
    bool shownInCatalog = false;
    // The callback has to close the dialog it is itself passed to, which does not exist yet when
    // the callback is made. The pointer is filled in after construction, and is null until then.
    JobDetailsDialog* details = nullptr;
    JobDetailsDialog dialog(
        summary, remote::ReadJobOutcome(folder, requestId),
        [&](const std::string& path) {
            if (!showInCatalog_(path)) return false;
            shownInCatalog = true;
            // Ends exec() below, after which shownInCatalog tells that this window is to close
            // too. When the catalog cannot show the output, both windows stay open.
            if (details != nullptr) details->accept();
            return true;
        },
        this);
    details = &dialog;
    dialog.exec();
    if (!shownInCatalog) return;
    close();
    if (QWidget* host = parentWidget()) {
        host->raise();
        host->activateWindow();
    }
}

// The request ID is read once, so the job cancelled is the one the question named, even if the
// selection changes meanwhile.
void RemoteProcessingWindow::CancelJob() {
    const long id = CurrentJob();
    if (id == 0) return;
    if (!Confirmed(tr("Cancel Job"), tr("Cancel the job of request ID# %1?").arg(id))) return;
    try {
        std::string reason;
        // Starts as stopped, so that a call which ends without setting a status is treated like a
        // stopped wait and brings no message.
        int status = remote::status::kStopped;
        // Worked out before the wait begins; a std::exception from it is caught below and shown,
        // and no cancel request is sent.
        const remote::SlurmEndpoint server = tool_.EndpointOfJob(id);
        WaitForServer(tr("Cancelling the job of request ID# %1...").arg(id),
                      [&] { status = remote::RemoteProcessing::CancelJobAt(server, id, http_, reason); });
        if (status != remote::status::kAccepted && status != remote::status::kStopped) {
            const auto [first, second] = remote::ServerErrorText(status);
            // A job found ended is the window's own finding, not the server's error.
            const QString title = status == remote::status::kJobEnded ? tr("Cancel Job") : tr("Geoprocessing server error");
            QMessageBox::warning(this, title, Q(first + "\n" + second + (reason.empty() ? "" : "\n" + reason)));
        }
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    // Asked again however the attempt ended, after an error too. The table is not changed here: a
    // cancelled job shows its new state when the watch has its answer.
    watch_.Refresh();
}

}  // namespace zandrel
