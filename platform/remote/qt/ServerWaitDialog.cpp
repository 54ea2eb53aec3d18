#include "platform/remote/qt/ServerWaitDialog.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace zandrel::remote {
namespace {

// A quick answer shows no window at all.
constexpr int kShowAfterMs = 300;

}  // namespace

ServerWaitDialog::ServerWaitDialog(QWidget* parent, const QString& text, std::atomic<bool>& stop)
    : QDialog(parent), stop_(stop) {
    setObjectName("frmServerWait");
    setWindowTitle(tr("Waiting for the Server"));
    setWindowModality(Qt::ApplicationModal);
    // A small message window: nothing to minimise or enlarge.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    text_ = new QLabel(text, this);
    text_->setObjectName("lblWaiting");
    text_->setWordWrap(true);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    button_ = new QPushButton(tr("&Stop Waiting"), this);
    button_->setObjectName("cmdStopWaiting");
    connect(button_, &QPushButton::clicked, this, &ServerWaitDialog::StopWaiting);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(busy);
    layout->addWidget(button_, 0, Qt::AlignRight);
    setMinimumWidth(420);
}

void ServerWaitDialog::StopWaiting() {
    stop_ = true;
    button_->setEnabled(false);
    text_->setText(tr("Stopping the wait..."));
}

// Escape and the window's close button stop the wait; the window stays
// until the call has ended.
void ServerWaitDialog::reject() { StopWaiting(); }

void ServerWaitDialog::Wait(QWidget* parent, const QString& text, std::atomic<bool>& stop,
                            const std::function<void()>& call) {
    ServerWaitDialog dialog(parent, text, stop);
    QEventLoop loop;
    std::atomic<bool> done{false};
    // The loop is quit from the call's thread through the loop's own queue:
    // an event still queued when the loop goes is dropped with it.
    std::thread worker([&] {
        call();
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // At first the user's input waits (a second OK must not send the job
    // twice) while no window shows; then the window takes over.
    QTimer::singleShot(kShowAfterMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        dialog.show();
        while (!done) loop.exec();
    }
    worker.join();
}

}  // namespace zandrel::remote
