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
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/host/qt/ServerConnectionDialog.h"
#include "platform/remote/ServerMessages.h"
#include "platform/remote/ServerStatus.h"
#include "platform/remote/SlurmRestApi.h"

namespace zandrel {
namespace {

constexpr remote::HttpTimeouts kWindowTimeouts{5, 15};

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QTableWidget* Table(const char* name, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Each cell's whole text is its tool tip: a narrow column cuts it off.
void SetRow(QTableWidget& table, int row, const QStringList& texts) {
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        item->setToolTip(texts[column]);
        table.setItem(row, column, item);
    }
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString StateOf(const remote::JobRow& row) {
    if (row.state.state.empty()) return QObject::tr("UNKNOWN");
    return Q(row.state.state);
}

QString TasksOf(const remote::JobRow& row) {
    if (row.state.state.empty() || row.state.tasks < 2) return {};
    return QObject::tr("%1 of %2 ended").arg(row.state.finished).arg(row.state.tasks);
}

int SelectedRow(const QTableWidget& table) {
    const QModelIndexList rows = table.selectionModel()->selectedRows();
    return rows.isEmpty() ? table.currentRow() : rows.front().row();
}

}  // namespace

RemoteProcessingWindow::RemoteProcessingWindow(registry::RegistryStore& store, const std::string& instanceKey,
                                               QWidget* parent)
    : QDialog(parent), http_(kWindowTimeouts), tool_(store, converter_, http_, instanceKey) {
    setObjectName("frmRemoteProcessing");
    setWindowTitle(tr("Remote Processing"));
    schedule_ = new QCheckBox(tr("&Schedule jobs (ask when each job is to start)"), this);
    schedule_->setObjectName("chkScheduleJobs");
    remote_ = new QCheckBox(tr("&Process remotely (tools send their requests to the selected server)"), this);
    remote_->setObjectName("chkProcessRemotely");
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
    ShowConnections();
    resize(780, 560);
}

QWidget* RemoteProcessingWindow::BuildConnections() {
    auto* group = new QGroupBox(tr("Server connections"), this);
    connections_ = Table("tblConnections", {tr("Name"), tr("Server"), tr("Partition"), tr("User")}, group);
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

QWidget* RemoteProcessingWindow::BuildJobs() {
    auto* group = new QGroupBox(tr("Jobs"), this);
    jobs_ = Table("tblJobs", {tr("Request ID"), tr("State"), tr("Reason"), tr("Tasks"), tr("Start"), tr("Server"),
                              tr("Title")}, group);
    auto* refresh = Button(tr("Re&fresh"), "cmdRefresh", group);
    auto* cancel = Button(tr("&Cancel Job"), "cmdCancelJob", group);
    connect(refresh, &QPushButton::clicked, this, &RemoteProcessingWindow::Refresh);
    connect(cancel, &QPushButton::clicked, this, &RemoteProcessingWindow::CancelJob);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(jobs_, 1);
    layout->addLayout(buttons);
    return group;
}

// The row that was current stays current.
void RemoteProcessingWindow::ShowConnections() {
    const remote::RemoteSettings& settings = tool_.Settings();
    const std::string current = CurrentConnection();
    connections_->setRowCount(static_cast<int>(settings.connections.size()));
    for (int row = 0; row < connections_->rowCount(); ++row) {
        const auto& c = settings.connections[static_cast<std::size_t>(row)];
        SetRow(*connections_, row, {Q(c.name), Q(c.serverName), Q(c.serverInstance), Q(c.userLogin)});
        if (c.name == current) connections_->selectRow(row);
    }
    selected_->setText(settings.selectedServer.empty() ? tr("Jobs go to: no server is selected")
                                                       : tr("Jobs go to: %1").arg(Q(settings.selectedServer)));
    const QSignalBlocker scheduleBlocker(schedule_);
    const QSignalBlocker remoteBlocker(remote_);
    schedule_->setChecked(settings.scheduleJobs);
    remote_->setChecked(settings.processRemotely.value_or(false));
}

template <typename Change>
void RemoteProcessingWindow::Try(Change change) {
    try {
        change();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    ShowConnections();
}

std::string RemoteProcessingWindow::CurrentConnection() const {
    const int row = SelectedRow(*connections_);
    return row >= 0 && connections_->item(row, 0) ? connections_->item(row, 0)->text().toStdString() : std::string();
}

// A saved connection is offered a test against its server, so that a wrong
// address, partition or token shows now rather than with the first job.
void RemoteProcessingWindow::EditConnection(bool adding) {
    const remote::ServerConnection* existing = adding ? nullptr : tool_.Settings().Find(CurrentConnection());
    if (!adding && existing == nullptr) return;
    std::string saved;
    ServerConnectionDialog dialog(
        existing,
        [this, &saved](const remote::ServerConnection& c, const std::string& token) {
            tool_.AddConnection(c, token);
            saved = c.name;
        },
        this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    ShowConnections();
    if (accepted && Confirmed(tr("Test Connection"),
                              tr("The connection %1 is saved. Test it against its server now?").arg(Q(saved)))) {
        TestConnection(saved);
    }
}

// The server must answer for the connection's user and token and know its
// partition (or have a default one).
void RemoteProcessingWindow::TestConnection(const std::string& name) {
    const remote::ServerConnection* connection = tool_.Settings().Find(name);
    if (connection == nullptr) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const remote::SlurmRestApi api(tool_.EndpointOf(*connection), http_);
    remote::SlurmAnswer answer = api.Ready();
    if (answer.status == remote::status::kAccepted) answer = api.Partition(connection->serverInstance);
    QApplication::restoreOverrideCursor();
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

bool RemoteProcessingWindow::Confirmed(const QString& title, const QString& question) {
    return QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void RemoteProcessingWindow::RemoveConnection() {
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
    RefreshJobs();
}

void RemoteProcessingWindow::RefreshJobs() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto rows = tool_.Jobs();
    QApplication::restoreOverrideCursor();
    jobs_->setRowCount(static_cast<int>(rows.size()));
    // Newest first.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[rows.size() - 1 - i];
        SetRow(*jobs_, static_cast<int>(i),
               {QString::number(row.record.requestId), StateOf(row),
                Q(row.state.state.empty() ? row.problem : row.state.reason), TasksOf(row),
                Q(row.record.executionTime), Q(row.record.connection), Q(row.record.title)});
    }
}

void RemoteProcessingWindow::CancelJob() {
    const int row = SelectedRow(*jobs_);
    if (row < 0 || jobs_->item(row, 0) == nullptr) return;
    const long id = jobs_->item(row, 0)->text().toLong();
    if (!Confirmed(tr("Cancel Job"), tr("Cancel the job of request ID# %1?").arg(id))) return;
    try {
        std::string reason;
        const int status = tool_.CancelJob(id, reason);
        if (status != remote::status::kAccepted) {
            const auto [first, second] = remote::ServerErrorText(status);
            // A job found ended is the window's own finding, not the server's error.
            const QString title = status == remote::status::kJobEnded ? tr("Cancel Job") : tr("Geoprocessing server error");
            QMessageBox::warning(this, title, Q(first + "\n" + second + (reason.empty() ? "" : "\n" + reason)));
        }
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    RefreshJobs();
}

}  // namespace zandrel
