#pragma once
// The host's Remote Processing tool: the server connections and the one
// jobs go to, "Schedule Jobs" and "Process remotely" (each change saved and
// handed to the running hosts at once), and the job list from the job
// history with each job's live state on its cluster, where a job can be
// cancelled and its outcome opened. The window never waits for a server
// itself: the job list is the host's job watch's, asked on a thread of its
// own; a cancellation or a connection's test waits in a window that can
// stop the wait.

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/remote/HttpClient.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteProcessing.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel {

class JobWatch;

class RemoteProcessingWindow final : public QDialog {
    Q_OBJECT

public:
    // Shows a dataset in the host's catalog; false when the catalog cannot.
    using CatalogShower = std::function<bool(const std::string& path)>;

    // instanceKey: the host's own instance, told of every change; jobs: the
    // host's watch over the job list.
    RemoteProcessingWindow(registry::RegistryStore& store, const std::string& instanceKey, JobWatch& jobs,
                           CatalogShower showInCatalog, QWidget* parent = nullptr);

    // Shows the stored settings again and has the job list asked again.
    void Refresh();
    // Makes the job's row the current one; false when the list has none.
    bool SelectJob(long requestId);
    // The job's outcome, read from its folder, in a window of its own.
    void ShowJobDetails(long requestId);

private:
    QWidget* BuildConnections();
    QWidget* BuildJobs();
    void ShowConnections();
    void ShowJobs();
    void ShowJob(int index);
    void ShowQueryState();
    void ShowJobMenu(const QPoint& position);
    long CurrentJob() const;
    // Waits for the call to the server, which may be stopped.
    void WaitForServer(const QString& what, const std::function<void()>& call);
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
    std::atomic<bool> stop_{false};
    remote::HttpClient http_;
    remote::RemoteProcessing tool_;
    JobWatch& watch_;
    CatalogShower showInCatalog_;
    QTableWidget* connections_ = nullptr;
    QTableWidget* jobs_ = nullptr;
    QLabel* queryState_ = nullptr;
    QLabel* selected_ = nullptr;
    QCheckBox* schedule_ = nullptr;
    QCheckBox* remote_ = nullptr;
};

}  // namespace zandrel
