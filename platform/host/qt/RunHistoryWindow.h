#pragma once
// Tools > Run History: the user's last runs, newest first, each with its
// request lines and messages, and a button that copies a run's request lines
// (to run them again with `vel run` or in a script).

#include <QDialog>

#include <vector>

#include "platform/host/RunHistory.h"

class QListWidget;
class QPlainTextEdit;

namespace zandrel {

class RunHistoryWindow final : public QDialog {
    Q_OBJECT

public:
    static constexpr std::size_t kRunsShown = 200;

    explicit RunHistoryWindow(RunHistory history, QWidget* parent = nullptr);

    // Reads the history again.
    void Refresh();
    // Puts the selected run's request lines on the clipboard.
    void CopyRequestLines();

private:
    void ShowSelected();

    RunHistory history_;
    std::vector<RunRecord> runs_;  // newest first
    QListWidget* list_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
};

}  // namespace zandrel
