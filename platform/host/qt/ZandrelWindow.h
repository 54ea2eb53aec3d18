#pragma once
// The host toolbox's window: the catalog of a folder tree on the left, the
// tool tree of the registered tools on the right. A tool runs on the
// catalog's selection from the tool tree (double-click) or from the
// catalog's context menu, where it is offered when it is enabled for the
// selection.

#include <QMainWindow>

#include <memory>
#include <vector>

#include "platform/host/HostPreferences.h"

class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QPushButton;

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel {

namespace remote {
struct JobRow;
}

class CatalogModel;
class CatalogSelection;
class JobWatch;
class RemoteProcessingWindow;
class RunHistoryWindow;
class HostInstance;
class ZandrelHook;
struct HostedTool;

struct ZandrelContext {
    registry::RegistryStore& store;
    HostInstance& instance;
    HostPreferences preferences;
    std::vector<HostedTool>& tools;
    QString startFolder;
};

class ZandrelWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit ZandrelWindow(ZandrelContext context, QWidget* parent = nullptr);
    ~ZandrelWindow() override;

    QTreeView& CatalogView() { return *catalogView_; }
    QTreeWidget& ToolTree() { return *toolTree_; }
    CatalogModel& Catalog() { return *model_; }
    ZandrelHook& Hook() { return *hook_; }

    // The catalog commands offered for the current selection, as the context
    // menu lists them: caption and whether it is enabled.
    std::vector<std::pair<QString, bool>> CatalogCommands();
    // Opens the catalog at the path and adds it to the selection; false when
    // the catalog does not show it.
    bool SelectPath(const QString& path);
    // Runs the tool as a double-click in the tool tree does.
    void RunTool(HostedTool& tool);
    // The same for the tool of that name; false when there is none.
    bool RunToolNamed(const QString& name);
    // Tools > Remote Processing: the host's window for it, shown and in front.
    RemoteProcessingWindow& OpenRemoteProcessing();
    // Tools > Run History: the user's last runs.
    RunHistoryWindow& OpenRunHistory();
    // The watch over the user's remote jobs, and the notice in the status bar
    // of the last one that ended (hidden while there is none).
    JobWatch& Jobs() { return *jobs_; }
    QPushButton& JobNotice() { return *jobNotice_; }
    // Help > About's text: the version, and those of the libraries beneath with their licences.
    static QString AboutText();

protected:
    // Closing the toolbox ends the host and the tool windows with it.
    void closeEvent(QCloseEvent* event) override;

private:
    // A catalog command as the menu offers it for the current selection.
    struct CommandEntry {
        HostedTool* tool;
        QString caption;
        bool enabled;
    };
    std::vector<CommandEntry> CommandEntries();

    void BuildCatalog();
    void BuildToolTree();
    void BuildMenus();
    void BuildJobNotice();
    void BuildHelpMenu();
    void ShowHelpContents();
    void ShowAbout();
    QTreeWidgetItem* FolderItem(const std::vector<std::string>& folders);
    void ShowCatalogMenu(const QPoint& position);
    void ShowLocation();
    void RefreshCatalog();
    void SetPreferences(const HostPreferences& preferences);
    void ReportToolFailure(const HostedTool& tool, const std::exception& error);
    void TellJobEnded(const remote::JobRow& row);
    void OpenNoticedJob();
    bool ShowInCatalog(const std::string& path);
    HostedTool* ToolOfItem(QTreeWidgetItem* item);

    ZandrelContext context_;
    CatalogModel* model_ = nullptr;
    QTreeView* catalogView_ = nullptr;
    QTreeWidget* toolTree_ = nullptr;
    QLabel* location_ = nullptr;
    std::unique_ptr<CatalogSelection> selection_;
    std::unique_ptr<ZandrelHook> hook_;
    JobWatch* jobs_ = nullptr;
    QPushButton* jobNotice_ = nullptr;
    long noticedJob_ = 0;
    RemoteProcessingWindow* remoteProcessing_ = nullptr;
    RunHistoryWindow* runHistory_ = nullptr;
};

}  // namespace zandrel
