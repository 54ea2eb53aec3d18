/*
 * Lists the recorded runs with the chosen run's details below. Refresh loads runs_ from the
 * history and fills the list in the same order, so a list row doubles as the index into runs_;
 * ShowSelected and CopyRequestLines rest on that match and check the row before using it. A change
 * of the current row reaches ShowSelected through the list's signal.
 */
#include "platform/host/qt/RunHistoryWindow.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zandrel {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A run with three requests shows its first one followed by " (and 2 more)"; with one request or
// none that tail is empty. The five texts go in with a single arg call, so a percent sign inside a
// request is not taken for a placeholder.
QString Summary(const RunRecord& run) {
    const QString first = run.requests.empty() ? QString() : Q(run.requests.front());
    const QString more = run.requests.size() > 1 ? QObject::tr(" (and %1 more)").arg(run.requests.size() - 1) : QString();
    return QObject::tr("%1  %2  %3  %4%5").arg(Q(run.time), Q(run.where), Q(RunHistory::ResultWord(run.result)), first, more);
}

}  // namespace

RunHistoryWindow::RunHistoryWindow(RunHistory history, QWidget* parent) : QDialog(parent), history_(std::move(history)) {
    setObjectName("frmRunHistory");
    setWindowTitle(tr("Run History"));
    list_ = new QListWidget(this);
    list_->setObjectName("lstRuns");
    details_ = new QPlainTextEdit(this);
    details_->setObjectName("txtRun");
    details_->setReadOnly(true);
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Reads history_ and not the parameter, which has already been moved from.
    auto* where = new QLabel(tr("Kept in %1").arg(Q(history_.File().string())), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = new QPushButton(tr("&Copy Request Lines"), this);
    copy->setObjectName("cmdCopyRequests");
    auto* refresh = new QPushButton(tr("Re&fresh"), this);
    refresh->setObjectName("cmdRefresh");
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(copy, &QPushButton::clicked, this, &RunHistoryWindow::CopyRequestLines);
    connect(refresh, &QPushButton::clicked, this, &RunHistoryWindow::Refresh);
    connect(list_, &QListWidget::currentRowChanged, this, &RunHistoryWindow::ShowSelected);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(refresh);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 2);
    layout->addWidget(details_, 3);
    layout->addWidget(where);
    layout->addLayout(buttons);
    resize(900, 560);
    // Must come last, since it fills list_ and details_.
    Refresh();
}

void RunHistoryWindow::Refresh() {
    runs_ = history_.Last(kRunsShown);
    // Puts the newest run at row 0, the order runs_ is kept in.
    std::reverse(runs_.begin(), runs_.end());
    list_->clear();
    for (const auto& run : runs_) {
        auto* item = new QListWidgetItem(Summary(run), list_);
        item->setToolTip(item->text());
    }
    // With no runs no row gets selected, so ShowSelected is also called directly to put up the
    // text for an empty history.
    if (!runs_.empty()) list_->setCurrentRow(0);
    ShowSelected();
}

void RunHistoryWindow::ShowSelected() {
    const int row = list_->currentRow();
    details_->setPlainText(row >= 0 && static_cast<std::size_t>(row) < runs_.size()
                               ? Q(RunHistory::Describe(runs_[static_cast<std::size_t>(row)]))
                               : tr("No run has been recorded yet."));
}

void RunHistoryWindow::CopyRequestLines() {
    const int row = list_->currentRow();
    // Without a current row (-1) the clipboard keeps what it had.
    if (row < 0 || static_cast<std::size_t>(row) >= runs_.size()) return;
    QStringList lines;
    for (const auto& request : runs_[static_cast<std::size_t>(row)].requests) lines << Q(request);
    QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
}

}  // namespace zandrel
