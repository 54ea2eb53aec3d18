#pragma once
// The host's Remote Processing tool: the server connections and the one
// jobs go to, "Schedule Jobs" and "Process remotely" (each change saved and
// handed to the running hosts at once), and the job list from the job
// history with each job's live state on its cluster, where a job can be
// cancelled.

#include <QDialog>

#include <memory>
#include <string>

#include "platform/remote/HttpClient.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteProcessing.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel {

class RemoteProcessingWindow final : public QDialog {
    Q_OBJECT

public:
    // instanceKey: the host's own instance, told of every change.
    RemoteProcessingWindow(registry::RegistryStore& store, const std::string& instanceKey, QWidget* parent = nullptr);

    // Shows the stored settings again, reads the job history again and asks
    // each job's cluster for its state.
    void Refresh();

private:
    QWidget* BuildConnections();
    QWidget* BuildJobs();
    void ShowConnections();
    void RefreshJobs();
    void EditConnection(bool adding);
    void TestConnection(const std::string& name);
    void RemoveConnection();
    void SelectConnection();
    void CancelJob();
    // Asks the question with Yes and No, No the default; true for Yes.
    bool Confirmed(const QString& title, const QString& question);
    std::string CurrentConnection() const;
    // Runs a change; a refusal is shown and the window shows what is stored.
    template <typename Change>
    void Try(Change change);

    remote::PasswordConverter converter_;
    remote::HttpClient http_;
    remote::RemoteProcessing tool_;
    QTableWidget* connections_ = nullptr;
    QTableWidget* jobs_ = nullptr;
    QLabel* selected_ = nullptr;
    QCheckBox* schedule_ = nullptr;
    QCheckBox* remote_ = nullptr;
};

}  // namespace zandrel
