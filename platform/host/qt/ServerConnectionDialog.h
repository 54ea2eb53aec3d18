#pragma once
// Adds or changes a server connection of the Remote Processing tool: its
// name, the address of the cluster's REST daemon, the partition, the user
// and the token (typed, or read from a file). The token field starts empty
// and is never filled with a stored token; left empty, the stored one stays.

#include <QDialog>

#include <functional>
#include <string>

#include "platform/remote/RemoteSettings.h"

class QLineEdit;

namespace zandrel {

class ServerConnectionDialog final : public QDialog {
    Q_OBJECT

public:
    // accept: takes the connection and the token; a refusal raises RemoteError,
    // whose message is shown while the dialog stays open.
    using Acceptor = std::function<void(const remote::ServerConnection&, const std::string& token)>;

    ServerConnectionDialog(const remote::ServerConnection* existing, Acceptor accept, QWidget* parent = nullptr);

private:
    void ReadTokenFile();
    void Accept();

    Acceptor accept_;
    QLineEdit* name_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* partition_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* token_ = nullptr;
    QLineEdit* caFile_ = nullptr;
};

}  // namespace zandrel
