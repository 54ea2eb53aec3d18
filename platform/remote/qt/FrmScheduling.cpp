/*
 * Builds the dialog that asks for a server connection and a start time, and gives the chosen time
 * back as text. The constructor fills the list and sets the earliest and the suggested time; the
 * caller may then preselect a connection, calls Show, and reads the results when it returns. OK
 * goes through Accept, which tests the time against the clock and either stores it and closes, or
 * moves the times on and stays open. An empty execution time after Show therefore means that no
 * time was accepted.
 */
#include "platform/remote/qt/FrmScheduling.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

#include "platform/registry/SqliteRegistryStore.h"
#include "platform/remote/ExecutionTime.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

constexpr int kDefaultDelayMinutes = 5;

// Cuts the seconds off, as the field shows whole minutes: 14:07:42 becomes 14:07:00.
QDateTime StartOfMinute(const QDateTime& time) {
    QDateTime start = time;
    start.setTime(QTime(time.time().hour(), time.time().minute()));
    return start;
}

}  // namespace

FrmScheduling::FrmScheduling(const std::vector<std::string>& connections, QWidget* parent) : QDialog(parent) {
    setObjectName("frmScheduling");
    setWindowTitle(tr("Schedule Job"));
    connection_ = new QComboBox(this);
    connection_->setObjectName("cboConnection");
    for (const auto& name : connections) connection_->addItem(QString::fromStdString(name));
    start_ = new QDateTimeEdit(this);
    start_->setObjectName("dtpStart");
    start_->setDisplayFormat("yyyy-MM-dd HH:mm");
    start_->setCalendarPopup(true);
    const QDateTime now = QDateTime::currentDateTime();
    // The running minute may still be picked although its start is already past, so this minimum
    // alone does not keep out a passed time; Accept tests again.
    start_->setMinimumDateTime(StartOfMinute(now));
    // Opened at 14:07:42, the dialog suggests 14:12.
    start_->setDateTime(StartOfMinute(now.addSecs(60 * kDefaultDelayMinutes)));

    auto* form = new QFormLayout;
    form->addRow(tr("Server &connection:"), connection_);
    form->addRow(tr("&Start at:"), start_);
    note_ = new QLabel(tr("The job waits on the server until then."), this);
    note_->setObjectName("lblNote");
    note_->setWordWrap(true);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setObjectName("cmdOK");
    buttons_->button(QDialogButtonBox::Cancel)->setObjectName("cmdCancel");
    connect(buttons_, &QDialogButtonBox::accepted, this, &FrmScheduling::Accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(connection_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { buttons_->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty()); });
    // The names were added before the signal was connected, so the first state of OK has to be set
    // by hand.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(connection_->count() > 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addWidget(buttons_);
}

std::vector<std::string> FrmScheduling::DefinedConnections() {
    std::vector<std::string> names;
    try {
        registry::SqliteRegistryStore store;
        for (const auto& connection : RemoteSettings::Load(store).connections) names.push_back(connection.name);
    } catch (const std::exception&) {
        // No store: no connections to offer.
    }
    return names;
}

// A connection that is not among the defined ones still shows, so that the
// dialog never changes it unasked.
void FrmScheduling::SetDorvixConnection(const std::string& connection) {
    const QString name = QString::fromStdString(connection);
    // MatchFixedString ignores case, so a name that differs from a defined one in case alone
    // selects the defined one instead of adding a second entry.
    int index = connection_->findText(name, Qt::MatchFixedString);
    if (index < 0) {
        connection_->addItem(name);
        index = connection_->count() - 1;
    }
    connection_->setCurrentIndex(index);
}

std::string FrmScheduling::DorvixConnection() const { return connection_->currentText().toStdString(); }

void FrmScheduling::Show() {
    // Without this, Cancel after an earlier OK on the same dialog would still return the earlier
    // time.
    executionTime_.clear();
    exec();
}

// The time is checked here, before anything goes to the server, with the
// rule the job object applies.
void FrmScheduling::Accept() {
    // The field has no seconds; the zeros in the format are literal text that completes the form
    // ExecutionTime::Parse is given.
    const std::string chosen = start_->dateTime().toString("yyyy-MM-dd HH:mm:00").toStdString();
    if (ExecutionTime::Parse(chosen, std::time(nullptr)).Status() == status::kTimePassed) {
        const QDateTime now = QDateTime::currentDateTime();
        note_->setText(tr("The start time %1 has already passed (it is now %2): choose a later one.")
                           .arg(start_->dateTime().toString("yyyy-MM-dd HH:mm"), now.toString("HH:mm")));
        // The minimum from the constructor has aged while the dialog was open, so it moves up with
        // the new suggestion.
        start_->setMinimumDateTime(StartOfMinute(now));
        start_->setDateTime(StartOfMinute(now.addSecs(60 * kDefaultDelayMinutes)));
        start_->setFocus();
        adjustSize();  // the longer note takes more lines
        return;
    }
    // Stored on this path alone, and before accept() ends the exec() in Show.
    executionTime_ = chosen;
    accept();
}

}  // namespace zandrel::remote
