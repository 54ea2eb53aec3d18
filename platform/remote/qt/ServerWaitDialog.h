#pragma once
// Waiting for a server's answer without freezing the program: the call runs
// on a thread of its own while the event loop turns; after a moment a small
// window says what is awaited and offers to stop waiting. The program's other
// windows take no input meanwhile (they still paint), so that none of them
// can go away under the call that waits.

#include <QDialog>

#include <atomic>
#include <functional>

class QLabel;
class QPushButton;

namespace zandrel::remote {

class ServerWaitDialog final : public QDialog {
    Q_OBJECT

public:
    // Runs call to its end. Stopping sets stop, which the call's exchanges
    // watch (HttpClient), so it ends within about a second.
    static void Wait(QWidget* parent, const QString& text, std::atomic<bool>& stop, const std::function<void()>& call);

private:
    ServerWaitDialog(QWidget* parent, const QString& text, std::atomic<bool>& stop);
    void StopWaiting();
    void reject() override;

    std::atomic<bool>& stop_;
    QLabel* text_ = nullptr;
    QPushButton* button_ = nullptr;
};

}  // namespace zandrel::remote
