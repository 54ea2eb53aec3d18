/*
 * Collects the fields of one server connection and hands them, with the token apart, to the
 * acceptor given by the caller. The constructor fills the fields from an existing connection or
 * from a default one, ReadTokenFile can fill the token field, and OK leads to Accept. The dialog
 * stores nothing itself: it closes only once the acceptor has returned without throwing.
 */
#include "platform/host/qt/ServerConnectionDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/remote/RemoteError.h"

namespace zandrel {
namespace {

// The largest token file in bytes: one of exactly 16384 is still read, one of 16385 is refused.
constexpr qint64 kLongestToken = 16384;

QLineEdit* Field(const char* name, const std::string& text, QWidget* parent) {
    auto* field = new QLineEdit(QString::fromStdString(text), parent);
    field->setObjectName(name);
    return field;
}

}  // namespace

ServerConnectionDialog::ServerConnectionDialog(const remote::ServerConnection* existing, Acceptor accept, QWidget* parent)
    : QDialog(parent), accept_(std::move(accept)) {
    setObjectName("frmServerConnection");
    setWindowTitle(existing ? tr("Server Connection") : tr("New Server Connection"));
    // Stands in when there is no existing connection, so the fields below can be filled the same
    // way in both cases. It has to live as long as the reference shown.
    const remote::ServerConnection none;
    const remote::ServerConnection& shown = existing ? *existing : none;
    name_ = Field("txtName", shown.name, this);
    // The name of an existing connection can be seen and copied but not edited, so a change always
    // goes to the acceptor under the name it was opened with.
    name_->setReadOnly(existing != nullptr);
    server_ = Field("txtServer", shown.serverName, this);
    server_->setPlaceholderText("https://cluster.example.org:6820");
    partition_ = Field("txtPartition", shown.serverInstance, this);
    partition_->setPlaceholderText(tr("the cluster's default"));
    user_ = Field("txtUser", shown.userLogin, this);
    // Empty even for an existing connection; the placeholder tells the user that the token is then
    // left unchanged.
    token_ = Field("txtToken", "", this);
    token_->setEchoMode(QLineEdit::Password);
    token_->setPlaceholderText(existing ? tr("unchanged") : tr("the Slurm JWT token"));
    auto* fromFile = new QPushButton(tr("From &File..."), this);
    fromFile->setObjectName("cmdTokenFile");
    connect(fromFile, &QPushButton::clicked, this, &ServerConnectionDialog::ReadTokenFile);
    caFile_ = Field("txtCaFile", shown.caFile, this);
    caFile_->setPlaceholderText(tr("the system's certificate authorities"));
    auto* tokenRow = new QHBoxLayout;
    tokenRow->addWidget(token_);
    tokenRow->addWidget(fromFile);

    auto* form = new QFormLayout;
    form->addRow(tr("&Name:"), name_);
    form->addRow(tr("&Server (REST address):"), server_);
    form->addRow(tr("&Partition:"), partition_);
    form->addRow(tr("&User:"), user_);
    // A row of a layout takes no buddy of its own: the label names the field.
    auto* tokenLabel = new QLabel(tr("&Token:"), this);
    tokenLabel->setBuddy(token_);
    form->addRow(tokenLabel, tokenRow);
    form->addRow(tr("&Certificates (https):"), caFile_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("cmdOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &ServerConnectionDialog::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ServerConnectionDialog::ReadTokenFile() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Token File"));
    if (path.isEmpty()) return;
    QFile file(path);
    // The size is checked before reading, so a huge file picked by mistake is never loaded into
    // memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestToken) {
        QMessageBox::warning(this, windowTitle(), tr("%1 cannot be read as a token file.").arg(path));
        return;
    }
    // Trimming drops the line break that a token file often ends with, which would otherwise
    // become part of the token.
    token_->setText(QString::fromUtf8(file.readAll()).trimmed());
}

void ServerConnectionDialog::Accept() {
    try {
        // The texts are trimmed, but the token is passed exactly as it stands in its field.
        accept_({name_->text().trimmed().toStdString(), server_->text().trimmed().toStdString(),
                 partition_->text().trimmed().toStdString(), user_->text().trimmed().toStdString(), "",
                 caFile_->text().trimmed().toStdString()},
                token_->text().toStdString());
        // Reached only when the acceptor did not throw; after a refusal the dialog stays open with
        // all the input kept.
        accept();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

}  // namespace zandrel
