/*
 * Shows the outcome of one job: its summary, what failed, its requests, the engine's messages and
 * the warnings. The constructor builds the parts from top to bottom, fills the table from outcome_
 * and selects the first failed request. After that the selection drives the dialog: ShowSelected
 * sets the messages and enables the buttons that depend on a request, and those buttons act on
 * what Selected returns. Table rows and outcome_.requests keep the same order, so a row number is
 * also the index of its request.
 */
#include "platform/host/qt/JobDetailsDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace zandrel {
namespace {

// The values are table columns and also index the texts in FillRequests, so their order must agree
// with the header labels there and with the column count given in the constructor.
enum Column { kRequestColumn, kTaskColumn, kOutcomeColumn };

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A short text of the outcome as a sentence: "task 2: ..." becomes "Task 2: ...".
QString Sentence(const std::string& text) {
    QString sentence = Q(text);
    // An empty text has no first character to raise, and a lone full stop would say nothing.
    if (sentence.isEmpty()) return sentence;
    sentence[0] = sentence[0].toUpper();
    if (!sentence.endsWith('.')) sentence += '.';
    return sentence;
}

// A request the log shows begun but not ended still runs, or its task was stopped.
QString OutcomeOf(const remote::RequestOutcome& request, bool jobRuns) {
    // The order of the tests matters: a failed request reads "failed" even when its end was not
    // seen. Only one that has begun, not failed and not ended depends on whether the job still
    // runs.
    if (request.failed) return QObject::tr("failed");
    if (!request.ran) return QObject::tr("not run");
    if (!request.ended) return jobRuns ? QObject::tr("running") : QObject::tr("stopped");
    return QObject::tr("done");
}

// Enter closes the dialog rather than open a program.
QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The text can be selected with the mouse, so that a path or a message can be copied from it.
QLabel* WrappedLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Puts the label beside a 32 by 32 icon in a new widget, which becomes the label's parent. The
// icon is aligned to the top, so it stays by the first line when the text wraps over several.
QWidget* WithIcon(QStyle::StandardPixmap icon, QLabel* text, QWidget* parent) {
    auto* part = new QWidget(parent);
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(part);
    picture->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);
    text->setParent(part);
    row->addWidget(text, 1);
    return part;
}

// Puts a count before the failure texts: one failed request out of one gives "The request
// failed.", two out of five give "2 of 5 requests failed." Failures are listed even when no single
// request is marked failed. The result is empty only when there is neither, and FailurePart relies
// on that.
QString FailureText(const remote::JobOutcome& outcome) {
    const auto failed = std::count_if(outcome.requests.begin(), outcome.requests.end(),
                                      [](const remote::RequestOutcome& request) { return request.failed; });
    QStringList lines;
    if (failed > 0 && outcome.requests.size() == 1) lines << QObject::tr("The request failed.");
    if (failed > 0 && outcome.requests.size() > 1) {
        lines << QObject::tr("%1 of %2 requests failed.").arg(failed).arg(outcome.requests.size());
    }
    for (const std::string& failure : outcome.failures) lines << Sentence(failure);
    return lines.join('\n');
}

// Always gives a text, so that an empty box is not mistaken for a request without messages. The
// tests go from the least known to the most: no log, a log without this request, a request begun
// but silent, one ended in silence, and last the messages themselves, one to a line.
QString MessagesOf(const remote::RequestOutcome& request) {
    if (!request.ran && request.log.empty()) {
        return QObject::tr("Its task left no log: the request has not run yet, or its log is gone.");
    }
    if (!request.ran) return QObject::tr("The log does not show this request: the run did not reach it.");
    if (request.messages.empty() && !request.ended) {
        return QObject::tr("The engine has said nothing of this request: it still runs, or its task was stopped.");
    }
    if (request.messages.empty()) return QObject::tr("The engine said nothing of this request.");
    QStringList lines;
    for (const std::string& message : request.messages) lines << Q(message);
    return lines.join('\n');
}

}  // namespace

// The function showInCatalog may be empty; its button then stays disabled. The job counts as
// running only when its state is exactly "RUNNING".
JobDetailsDialog::JobDetailsDialog(const JobSummary& job, const remote::JobOutcome& outcome,
                                   std::function<bool(const std::string& output)> showInCatalog, QWidget* parent)
    : QDialog(parent), outcome_(outcome), showInCatalog_(std::move(showInCatalog)), jobRuns_(job.state == "RUNNING") {
    setObjectName("frmJobDetails");
    setWindowTitle(tr("Job %1").arg(job.requestId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SummaryPart(job));
    // FailurePart and WarningPart return null when they have nothing to show, and then take no
    // room in the layout.
    if (QWidget* failures = FailurePart()) layout->addWidget(failures);
    auto* requestsLabel = new QLabel(tr("&Requests:"), this);
    requests_ = new QTableWidget(0, 3, this);
    requestsLabel->setBuddy(requests_);
    layout->addWidget(requestsLabel);
    // The stretch factors share out the spare height: 3 parts to the requests, 2 to the messages
    // and 1 to the warnings, if there are any.
    layout->addWidget(requests_, 3);
    auto* messagesLabel = new QLabel(tr("Engine &messages of the selected request:"), this);
    messages_ = new QPlainTextEdit(this);
    messages_->setObjectName("txtMessages");
    messages_->setReadOnly(true);
    messagesLabel->setBuddy(messages_);
    layout->addWidget(messagesLabel);
    layout->addWidget(messages_, 2);
    if (QWidget* warnings = WarningPart()) layout->addWidget(warnings, 1);
    // The buttons are made here, so this must come before ShowSelected, which enables and disables
    // them.
    layout->addLayout(ButtonRow());
    FillRequests();
    connect(requests_, &QTableWidget::itemSelectionChanged, this, &JobDetailsDialog::ShowSelected);
    SelectFirstFailed();
    // Called outright as well: without requests nothing is selected and no signal comes, yet the
    // buttons that need a request must still be disabled.
    ShowSelected();
    requests_->setFocus();
    resize(820, 620);
}

QWidget* JobDetailsDialog::SummaryPart(const JobSummary& job) {
    auto* part = new QWidget(this);
    auto* form = new QFormLayout(part);
    form->setContentsMargins(0, 0, 0, 0);
    // The rows refer to the job's strings without copying them, which is enough because they are
    // used only within this call.
    const struct {
        QString caption;
        const std::string& value;
        const char* name;
    } rows[] = {
        {tr("State:"), job.state, "lblState"},
        {tr("Title:"), job.title, "lblTitle"},
        {tr("Server:"), job.server, "lblServer"},
        {tr("Start:"), job.start, "lblStart"},
    };
    for (const auto& row : rows) form->addRow(row.caption, WrappedLabel(Q(row.value), row.name, part));
    return part;
}

// What failed, at the top; and what could not be read, below it.
QWidget* JobDetailsDialog::FailurePart() {
    const QString failures = FailureText(outcome_);
    QStringList notes;
    for (const std::string& note : outcome_.notes) notes << Sentence(note);
    if (failures.isEmpty() && notes.isEmpty()) return nullptr;
    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    if (!failures.isEmpty()) {
        column->addWidget(WithIcon(QStyle::SP_MessageBoxCritical, WrappedLabel(failures, "lblFailures", part), part));
    }
    if (!notes.isEmpty()) {
        column->addWidget(WithIcon(QStyle::SP_MessageBoxInformation, WrappedLabel(notes.join('\n'), "lblNotes", part),
                                   part));
    }
    return part;
}

QWidget* JobDetailsDialog::WarningPart() {
    // Null tells the constructor to leave the part out.
    if (outcome_.warnings.empty()) return nullptr;
    auto* group = new QGroupBox(tr("Warnings"), this);
    group->setObjectName("grpWarnings");
    auto* list = new QListWidget(group);
    list->setObjectName("lstWarnings");
    // A warning names whole paths: it wraps rather than hide its end.
    list->setWordWrap(true);
    // Lays the items out again when the list is resized, so that the wrapping follows the new
    // width.
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const std::string& warning : outcome_.warnings) {
        auto* item = new QListWidgetItem(Q(warning), list);
        item->setToolTip(Q(warning));
    }
    auto* column = new QVBoxLayout(group);
    column->addWidget(list);
    return group;
}

// The row is made without a parent; the constructor's addLayout takes it over.
QLayout* JobDetailsDialog::ButtonRow() {
    openLog_ = Button(tr("Open &Log"), "cmdOpenLog", this);
    openFolder_ = Button(tr("Open &Folder"), "cmdOpenFolder", this);
    showInCatalogButton_ = Button(tr("Show in &Catalog"), "cmdShowInCatalog", this);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setObjectName("cmdClose");
    // The other buttons have autoDefault off, so Enter falls to this one.
    close->button(QDialogButtonBox::Close)->setDefault(true);
    connect(openLog_, &QPushButton::clicked, this, [this] {
        // The log is looked up at the click, so it is that of the request selected then.
        if (const auto* request = Selected()) Open(QUrl::fromLocalFile(PathText(request->log)), PathText(request->log));
    });
    connect(openFolder_, &QPushButton::clicked, this,
            [this] { Open(QUrl::fromLocalFile(PathText(outcome_.folder)), PathText(outcome_.folder)); });
    connect(showInCatalogButton_, &QPushButton::clicked, this, &JobDetailsDialog::ShowInCatalog);
    // Close has the reject role in a button box, so its click arrives as rejected.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The folder belongs to the whole job and does not change with the selection, so this is set
    // once; ShowSelected looks after the other two buttons.
    openFolder_->setEnabled(!outcome_.folder.empty());
    auto* row = new QHBoxLayout;
    row->addWidget(openLog_);
    row->addWidget(openFolder_);
    row->addWidget(showInCatalogButton_);
    row->addStretch(1);
    row->addWidget(close);
    return row;
}

// Each cell's whole text is its tool tip: a narrow column cuts it off.
void JobDetailsDialog::FillRequests() {
    requests_->setObjectName("tblRequests");
    requests_->setHorizontalHeaderLabels({tr("Request"), tr("Task"), tr("Outcome")});
    requests_->setSelectionBehavior(QAbstractItemView::SelectRows);
    requests_->setSelectionMode(QAbstractItemView::SingleSelection);
    requests_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    requests_->setWordWrap(false);
    requests_->verticalHeader()->hide();
    requests_->horizontalHeader()->setSectionResizeMode(kRequestColumn, QHeaderView::Stretch);
    requests_->horizontalHeader()->setSectionResizeMode(kTaskColumn, QHeaderView::ResizeToContents);
    requests_->horizontalHeader()->setSectionResizeMode(kOutcomeColumn, QHeaderView::ResizeToContents);
    // The rows must exist before the items are set, as the table takes no item for a row it does
    // not have.
    requests_->setRowCount(static_cast<int>(outcome_.requests.size()));
    const QIcon failedIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    for (int row = 0; row < requests_->rowCount(); ++row) {
        const remote::RequestOutcome& request = outcome_.requests[static_cast<std::size_t>(row)];
        // In the order of Column, which indexes this array below.
        const QString texts[] = {Q(request.line), QString::number(request.task), OutcomeOf(request, jobRuns_)};
        for (int column = kRequestColumn; column <= kOutcomeColumn; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setToolTip(texts[column]);
            requests_->setItem(row, column, item);
        }
        // Only after the loop over the columns, as item returns null for a cell that has not been
        // set.
        if (request.failed) requests_->item(row, kRequestColumn)->setIcon(failedIcon);
    }
}

// With the first failure at index 3, row 3 is selected; with no failure, row 0. An empty table is
// left without a selection.
void JobDetailsDialog::SelectFirstFailed() {
    const auto& requests = outcome_.requests;
    if (requests.empty()) return;
    const auto failed = std::find_if(requests.begin(), requests.end(),
                                     [](const remote::RequestOutcome& request) { return request.failed; });
    const int row = failed == requests.end() ? 0 : static_cast<int>(failed - requests.begin());
    requests_->selectRow(row);
    // Makes the row current as well as selected, so that the arrow keys go on from it.
    requests_->setCurrentCell(row, kRequestColumn);
}

// Whole rows are selected, one at a time, so the first selected cell is enough to tell the row.
// The pointer leads into outcome_.requests and holds as long as that list is not changed. Null
// when nothing is selected.
const remote::RequestOutcome* JobDetailsDialog::Selected() const {
    const QList<QTableWidgetItem*> selected = requests_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    return &outcome_.requests[static_cast<std::size_t>(selected.front()->row())];
}

void JobDetailsDialog::ShowSelected() {
    const remote::RequestOutcome* request = Selected();
    messages_->setPlainText(request ? MessagesOf(*request) : QString());
    openLog_->setEnabled(request && !request->log.empty());
    // With an error code, exists reports a path it cannot check as not there instead of throwing.
    std::error_code ec;
    // Needs a request, a function to call, an output name and something on disk under that name.
    // The disk is looked at when the selection changes, so an output that appears later enables
    // the button at the next selection.
    showInCatalogButton_->setEnabled(request && showInCatalog_ && !request->output.empty() &&
                                     std::filesystem::exists(request->output, ec));
}

// Takes the place twice: as a URL for the desktop, and as a plain path for the message when
// openUrl reports failure.
void JobDetailsDialog::Open(const QUrl& url, const QString& shown) {
    if (QDesktopServices::openUrl(url)) return;
    QMessageBox::warning(this, windowTitle(),
                         tr("No program opened %1.\nOpen it by hand, or choose a program for it on the desktop.")
                             .arg(shown));
}

void JobDetailsDialog::ShowInCatalog() {
    const remote::RequestOutcome* request = Selected();
    // The tests run from left to right: without a request the function is not called, and true
    // from it means the output was shown. Calling an empty function would throw, but ShowSelected
    // keeps the button disabled in that case.
    if (!request || showInCatalog_(request->output)) return;
    QMessageBox::warning(this, windowTitle(), tr("The catalog could not show %1.").arg(Q(request->output)));
}

}  // namespace zandrel
