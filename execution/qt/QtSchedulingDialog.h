#pragma once
// The scheduling dialog of a submission from a window: the host family's
// dialog, modal over the tool's window.

#include <QWidget>

#include "execution/RemoteComponents.h"
#include "platform/remote/qt/FrmScheduling.h"

namespace quarnet {

class QtSchedulingDialog final : public SchedulingDialog {
public:
    explicit QtSchedulingDialog(QWidget* parent)
        : window_(zandrel::remote::FrmScheduling::DefinedConnections(), parent) {}

    void SetConnection(const std::string& connection) override { window_.SetDorvixConnection(connection); }
    std::string Connection() const override { return window_.DorvixConnection(); }
    void Show() override { window_.Show(); }
    std::string ExecutionTime() const override { return window_.ExecutionTime(); }

private:
    zandrel::remote::FrmScheduling window_;
};

}  // namespace quarnet
