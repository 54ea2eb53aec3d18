/*
 * Runs the toolbox's main window: a catalog tree beside a tree of tools, with menus, a location
 * line and a notice for ended jobs. BuildCatalog comes before BuildToolTree, because it makes the
 * hook that every tool and command receives in OnCreate. Tools are then started from the tool
 * tree, the catalog's context menu or by name, and what they throw ends in ReportToolFailure. Tree
 * items and menu entries refer into context_.tools by index or pointer, so that vector must not be
 * reordered or resized while the window lives.
 */
#include "platform/host/qt/ZandrelWindow.h"

#include <gdal.h>
#include <ogr_srs_api.h>
#include <sqlite3.h>

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include "platform/host/HostHelp.h"
#include "platform/host/HostInstance.h"
#include "platform/host/ToolLoader.h"
#include "platform/host/ToolTreePath.h"
#include "platform/host/catalog/CatalogModel.h"
#include "platform/host/qt/CatalogSelection.h"
#include "platform/host/qt/JobWatch.h"
#include "platform/host/qt/QtPictureLibrary.h"
#include "platform/host/qt/RemoteProcessingWindow.h"
#include "platform/host/qt/RunHistoryWindow.h"
#include "platform/host/qt/ZandrelHook.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel {
namespace {

// Holds a tool's index in context_.tools. Folder items carry no value under this role, which is
// how the two kinds of item are told apart.
constexpr int kToolIndexRole = Qt::UserRole + 1;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

QString SqliteVersion() { return QString::fromUtf8(sqlite3_libversion()); }

// Takes the first name there is: the tool's, then the command's caption, then the class id.
// RunToolNamed compares against this same text.
QString ToolName(const HostedTool& tool) {
    if (tool.tool != nullptr) return FromUtf8(tool.tool->Name());
    return tool.command != nullptr ? FromUtf8(tool.command->Caption()) : FromUtf8(tool.classId);
}

// The command's bitmap is asked for only when there is no tool object; a tool without a picture
// gets an empty icon. Handle 0 means no picture.
QIcon ToolIcon(const HostedTool& tool) {
    int handle = 0;
    if (tool.tool != nullptr) {
        if (auto picture = tool.tool->Bitmap()) handle = picture->Handle();
    } else if (tool.command != nullptr) {
        handle = tool.command->Bitmap();
    }
    return handle != 0 ? QtPictureLibrary::IconById(handle) : QIcon();
}

}  // namespace

ZandrelWindow::ZandrelWindow(ZandrelContext context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)) {
    setObjectName("ZandrelWindow");
    setWindowTitle(tr("Zandrel Toolbox"));
    setWindowIcon(QtPictureLibrary::IconById(kWindowIcon));
    BuildCatalog();
    BuildToolTree();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(catalogView_);
    splitter->addWidget(toolTree_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);
    BuildMenus();
    BuildHelpMenu();
    location_ = new QLabel(this);
    // The stretch of 1 gives the location line all the width that the job notice does not take.
    statusBar()->addWidget(location_, 1);
    BuildJobNotice();
    ShowLocation();
    resize(900, 560);
}

// The user's jobs are watched from the start, so that an end is told
// whether or not the Remote Processing window is open.
void ZandrelWindow::BuildJobNotice() {
    jobNotice_ = new QPushButton(this);
    jobNotice_->setObjectName("cmdJobNotice");
    jobNotice_->setFlat(true);
    jobNotice_->setCursor(Qt::PointingHandCursor);
    jobNotice_->hide();
    // A permanent widget is not covered by temporary status messages, such as the status tips of
    // the catalog menu, so the notice stays in view.
    statusBar()->addPermanentWidget(jobNotice_);
    connect(jobNotice_, &QPushButton::clicked, this, &ZandrelWindow::OpenNoticedJob);
    jobs_ = new JobWatch(context_.store, this);
    connect(jobs_, &JobWatch::JobEnded, this, &ZandrelWindow::TellJobEnded);
    // The zero timer lets the watch start only once the event loop runs, after the window is
    // built. JobEnded is connected above, so the first end reported already finds its receiver.
    QTimer::singleShot(0, jobs_, &JobWatch::Start);
}

void ZandrelWindow::BuildHelpMenu() {
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* contents = help->addAction(tr("&Contents"), this, &ZandrelWindow::ShowHelpContents);
    contents->setObjectName("actHelpContents");
    contents->setShortcut(QKeySequence::HelpContents);
    help->addSeparator();
    help->addAction(tr("&About Zandrel Toolbox"), this, &ZandrelWindow::ShowAbout)->setObjectName("actAbout");
}

// A page that no browser could show is named, so that the user can open it.
void ZandrelWindow::ShowHelpContents() {
    const auto page = HostHelpPage(QCoreApplication::applicationDirPath().toStdString(), kHostHelpOverview);
    if (!page) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The toolbox's help is not installed: %1 was not found beside the program.")
                                 .arg(kHostHelpOverview));
        return;
    }
    // The path is kept as plain text for the message below; fromLocalFile turns it into a proper
    // file address, also when it contains spaces.
    const QString file = FromUtf8(page->string());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
        QMessageBox::warning(this, windowTitle(), tr("No web browser could be started to show the help page:\n%1").arg(file));
    }
}

QString ZandrelWindow::AboutText() {
    int projMajor = 0, projMinor = 0, projPatch = 0;
    // This version, like those of GDAL, Qt and SQLite below, is asked from the library in use at
    // run time and not taken from a header.
    OSRGetPROJVersion(&projMajor, &projMinor, &projPatch);
    const QString version = QCoreApplication::applicationVersion();
    return tr("<b>Zandrel Toolbox %1</b><p>The toolbox of the Quarnet re-projection tool.</p>"
              "<p>Built on GDAL %2, PROJ %3.%4.%5 and Qt %6; its settings store is SQLite %7.</p>"
              "<p>These keep their own licences: GDAL and PROJ the MIT licence, Qt the GNU LGPL version 3, "
              "SQLite is in the public domain, libcurl the curl licence, libsodium the ISC licence and "
              "nlohmann/json the MIT licence.</p>")
        .arg(version.isEmpty() ? tr("(development build)") : version, QString::fromUtf8(GDALVersionInfo("RELEASE_NAME")))
        .arg(projMajor)
        .arg(projMinor)
        .arg(projPatch)
        .arg(QString::fromUtf8(qVersion()), SqliteVersion());
}

void ZandrelWindow::ShowAbout() { QMessageBox::about(this, tr("About Zandrel Toolbox"), AboutText()); }

void ZandrelWindow::TellJobEnded(const remote::JobRow& row) {
    const QString id = QString::number(row.record.requestId);
    const QString title = FromUtf8(row.record.title);
    QString text;
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    // COMPLETED counts as success only when no failure text came with it. A completed job with a
    // failure text falls through to the last branch and is told as failed, and so is a job in any
    // other state, for example TIMEOUT. For a cancelled job the failure text is not looked at.
    if (row.state.state == "COMPLETED" && row.failure.empty()) {
        text = row.warnings.empty() ? tr("Job %1 (%2) completed.").arg(id, title)
                                    : tr("Job %1 (%2) completed with warnings.").arg(id, title);
        if (!row.warnings.empty()) icon = QStyle::SP_MessageBoxWarning;
    } else if (row.state.state == "CANCELLED") {
        text = tr("Job %1 (%2) was cancelled.").arg(id, title);
        icon = QStyle::SP_MessageBoxWarning;
    } else {
        text = tr("Job %1 (%2) failed.").arg(id, title);
        icon = QStyle::SP_MessageBoxCritical;
    }
    // Only one job is remembered: when a second one ends before the click, its notice replaces the
    // first and the click opens the second.
    noticedJob_ = row.record.requestId;
    jobNotice_->setText(text + " " + tr("Click to open it."));
    jobNotice_->setToolTip(tr("Opens job %1 in the Remote Processing window").arg(id));
    jobNotice_->setIcon(style()->standardIcon(icon));
    jobNotice_->show();
    // Asks the desktop to draw attention to the window when it is not the active one.
    QApplication::alert(this);
}

void ZandrelWindow::OpenNoticedJob() {
    jobNotice_->hide();
    // The window is opened and refreshed before the row is sought in its list. The result of
    // SelectJob is not used: the details are asked for by the job's id even if the list has no
    // such row.
    RemoteProcessingWindow& window = OpenRemoteProcessing();
    window.SelectJob(noticedJob_);
    window.ShowJobDetails(noticedJob_);
}

// A new output may not be in the catalog yet: it is read again first.
bool ZandrelWindow::ShowInCatalog(const std::string& path) {
    const QString shown = FromUtf8(path);
    if (!SelectPath(shown)) {
        RefreshCatalog();
        if (!SelectPath(shown)) return false;
    }
    // The main window comes forward only once the dataset is selected, since the call can come
    // from the Remote Processing window lying in front of it. On failure the windows stay as they
    // are.
    raise();
    activateWindow();
    return true;
}

// Defined here, where the types owned through selection_ and hook_ are complete, as deleting them
// requires.
ZandrelWindow::~ZandrelWindow() = default;

void ZandrelWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Ends the event loop even if tool windows are still open; otherwise Qt would keep the program
    // running until the last of them closed. The base class decides first whether the close is
    // accepted.
    if (event->isAccepted()) QCoreApplication::exit(0);
}

void ZandrelWindow::BuildCatalog() {
    model_ = new CatalogModel(context_.startFolder, this);
    catalogView_ = new QTreeView(this);
    catalogView_->setObjectName("catalogTree");
    // setModel gives the view a new selection model, so the CatalogSelection and the
    // currentChanged connection below must come after it.
    catalogView_->setModel(model_);
    catalogView_->setHeaderHidden(true);
    catalogView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    catalogView_->setDragEnabled(true);
    // Entries can be dragged out to other windows, but nothing can be dropped on the catalog.
    catalogView_->setDragDropMode(QAbstractItemView::DragOnly);
    catalogView_->setContextMenuPolicy(Qt::CustomContextMenu);
    catalogView_->expand(model_->RootIndex());
    selection_ = std::make_unique<CatalogSelection>(*catalogView_, *model_);
    // The hook keeps a reference to *selection_, so the selection must outlive it.
    hook_ = std::make_unique<ZandrelHook>(*selection_);
    connect(catalogView_, &QWidget::customContextMenuRequested, this, &ZandrelWindow::ShowCatalogMenu);
    connect(catalogView_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowLocation(); });
}

void ZandrelWindow::BuildToolTree() {
    toolTree_ = new QTreeWidget(this);
    toolTree_->setObjectName("toolTree");
    toolTree_->setHeaderLabel(tr("Toolbox"));
    for (std::size_t i = 0; i < context_.tools.size(); ++i) {
        HostedTool& tool = context_.tools[i];
        // The hook reaches the commands; the tools are told of it as well.
        if (tool.command != nullptr) tool.command->OnCreate(hook_.get());
        if (tool.tool != nullptr) tool.tool->OnCreate(hook_.get());
        const std::string location = tool.tool != nullptr ? tool.tool->TreeviewLocation() : std::string();
        // A null folder means the tool has no folder to go in, and its item goes to the top level.
        QTreeWidgetItem* folder = FolderItem(ToolTreePath::FoldersOf(location));
        auto* item = folder != nullptr ? new QTreeWidgetItem(folder) : new QTreeWidgetItem(toolTree_);
        item->setText(0, ToolName(tool));
        item->setIcon(0, ToolIcon(tool));
        if (tool.tool != nullptr) item->setToolTip(0, FromUtf8(tool.tool->Message()));
        // The index finds the tool again in ToolOfItem, whatever text the item shows.
        item->setData(0, kToolIndexRole, static_cast<int>(i));
    }
    toolTree_->expandAll();
    connect(toolTree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // ToolOfItem gives null for a folder, so activating one starts nothing.
        if (HostedTool* tool = ToolOfItem(item)) RunTool(*tool);
    });
}

// Walks down the tree one folder name at a time, reusing a folder that is there and making one
// that is not. For the names A and B the first call makes A with B inside it, and a second call
// with A and C finds A and adds only C. Returns the innermost folder, or null for an empty list.
QTreeWidgetItem* ZandrelWindow::FolderItem(const std::vector<std::string>& folders) {
    QTreeWidgetItem* parent = nullptr;
    for (const auto& name : folders) {
        const QString text = FromUtf8(name);
        QTreeWidgetItem* found = nullptr;
        const int count = parent != nullptr ? parent->childCount() : toolTree_->topLevelItemCount();
        for (int i = 0; i < count && found == nullptr; ++i) {
            QTreeWidgetItem* child = parent != nullptr ? parent->child(i) : toolTree_->topLevelItem(i);
            // A tool item with the same text is passed over, so that no tool ends up nested under
            // another tool.
            if (child->text(0) == text && !child->data(0, kToolIndexRole).isValid()) found = child;
        }
        if (found == nullptr) {
            found = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(toolTree_);
            found->setText(0, text);
            found->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        }
        parent = found;
    }
    return parent;
}

void ZandrelWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Quit closes the window instead of ending the program directly, so it takes the same path
    // through closeEvent as the window's own close button.
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* refresh = view->addAction(style()->standardIcon(QStyle::SP_BrowserReload), tr("&Refresh"), this,
                                       &ZandrelWindow::RefreshCatalog);
    refresh->setShortcut(QKeySequence::Refresh);
    addToolBar(tr("Catalog"))->addAction(refresh);

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->addAction(tr("&Remote Processing..."), this, [this] { OpenRemoteProcessing(); });
    tools->addAction(tr("Run &History..."), this, [this] { OpenRunHistory(); })->setObjectName("actRunHistory");

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    QAction* onTop = options->addAction(tr("Tool windows stay on &top"));
    onTop->setCheckable(true);
    // Set before toggled is connected, so showing the stored value does not save it again.
    onTop->setChecked(context_.preferences.alwaysOnTop);
    connect(onTop, &QAction::toggled, this, [this](bool checked) {
        HostPreferences changed = context_.preferences;
        changed.alwaysOnTop = checked;
        SetPreferences(changed);
    });
    // Builds one submenu of exclusive choices for a text preference; field says which member of
    // HostPreferences it reads and writes. The word shown is also the value stored, which is why
    // the words, unlike the titles, do not go through tr. A stored value that is not among the
    // words leaves every choice unchecked.
    const auto addChoice = [this, options](const QString& title, const QStringList& words, std::string HostPreferences::*field) {
        QMenu* menu = options->addMenu(title);
        auto* group = new QActionGroup(menu);
        for (const QString& word : words) {
            QAction* action = menu->addAction(word);
            action->setCheckable(true);
            action->setChecked(FromUtf8(context_.preferences.*field) == word);
            group->addAction(action);
            // triggered comes only for the choice the user picks. toggled would also come for the
            // one the group unchecks, and would save that word too.
            connect(action, &QAction::triggered, this, [this, word, field] {
                HostPreferences changed = context_.preferences;
                changed.*field = word.toStdString();
                SetPreferences(changed);
            });
        }
    };
    addChoice(tr("Precision of &new data"), {"Single", "Double"}, &HostPreferences::precisionNew);
    addChoice(tr("Precision of &derived data"), {"Highest", "Lowest", "Single", "Double"},
              &HostPreferences::precisionDerived);
}

// Saves first, then applies to the host instance, and updates context_ last. If Save throws, the
// instance and context_ keep the old values, and later changes, which start from a copy of
// context_.preferences, do not carry the unsaved one along.
void ZandrelWindow::SetPreferences(const HostPreferences& preferences) {
    try {
        preferences.Save(context_.store);
        context_.instance.ApplyPreferences(preferences);
        context_.preferences = preferences;
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), tr("The preferences could not be saved: %1").arg(e.what()));
    }
}

// Gathers the tools marked catalogCommand, with their captions and whether they can run now. The
// mark may be set only on a tool that has a command, since the command is used here without a
// test.
std::vector<ZandrelWindow::CommandEntry> ZandrelWindow::CommandEntries() {
    std::vector<CommandEntry> entries;
    for (auto& tool : context_.tools) {
        if (!tool.catalogCommand) continue;
        bool enabled = false;
        try {
            // A command that throws here is still listed, but disabled, so one failing tool does
            // not keep the menu from opening.
            enabled = tool.command->Enabled();
        } catch (const std::exception&) {
        }
        entries.push_back({&tool, FromUtf8(tool.command->Caption()), enabled});
    }
    return entries;
}

// Gives the same commands, in the same order and state, as the context menu would show, without
// opening it.
std::vector<std::pair<QString, bool>> ZandrelWindow::CatalogCommands() {
    std::vector<std::pair<QString, bool>> commands;
    for (const auto& entry : CommandEntries()) commands.emplace_back(entry.caption, entry.enabled);
    return commands;
}

void ZandrelWindow::ShowCatalogMenu(const QPoint& position) {
    QMenu menu(this);
    for (const auto& entry : CommandEntries()) {
        HostedTool& tool = *entry.tool;
        QAction* action = menu.addAction(ToolIcon(tool), entry.caption);
        action->setEnabled(entry.enabled);
        action->setStatusTip(FromUtf8(tool.command->Message()));
        // The tool is captured by reference into context_.tools, not through the entry, which is
        // gone after its turn of the loop. The exception is caught here because it must not pass
        // through Qt's event handling.
        connect(action, &QAction::triggered, this, [this, &tool] {
            try {
                tool.command->OnClick();
            } catch (const std::exception& e) {
                ReportToolFailure(tool, e);
            }
        });
    }
    if (!menu.isEmpty()) menu.addSeparator();
    menu.addAction(tr("&Refresh"), this, &ZandrelWindow::RefreshCatalog);
    // exec waits until the menu closes, so the menu can live on the stack. The position is
    // relative to the view's viewport and has to be turned into screen coordinates.
    menu.exec(catalogView_->viewport()->mapToGlobal(position));
}

void ZandrelWindow::RunTool(HostedTool& tool) {
    try {
        // With a selection it is enabled for, the tool opens on it; otherwise empty.
        if (tool.command != nullptr && tool.command->Enabled()) {
            tool.command->OnClick();
        } else if (tool.toolbox != nullptr) {
            // The toolbox interface is preferred where the tool has one; an empty optional tells
            // it that there is no input.
            tool.toolbox->ExecuteTool(std::nullopt);
        } else {
            tool.tool->Execute(std::nullopt);
        }
    } catch (const std::exception& e) {
        ReportToolFailure(tool, e);
    }
}

// Runs the first tool with this name. True says that it was found, not that it succeeded, as
// RunTool reports a failure itself.
bool ZandrelWindow::RunToolNamed(const QString& name) {
    for (auto& tool : context_.tools) {
        if (ToolName(tool) == name) {
            RunTool(tool);
            return true;
        }
    }
    return false;
}

// The window is made at the first call and kept, so later calls bring the same one forward.
// Refresh runs each time, because the settings and the job list may have changed since it was last
// shown.
RemoteProcessingWindow& ZandrelWindow::OpenRemoteProcessing() {
    if (remoteProcessing_ == nullptr) {
        remoteProcessing_ = new RemoteProcessingWindow(
            context_.store, context_.instance.Key(), *jobs_,
            [this](const std::string& path) { return ShowInCatalog(path); }, this);
        remoteProcessing_->setWindowFlag(Qt::Window);
    }
    remoteProcessing_->show();
    remoteProcessing_->raise();
    remoteProcessing_->activateWindow();
    remoteProcessing_->Refresh();
    return *remoteProcessing_;
}

RunHistoryWindow& ZandrelWindow::OpenRunHistory() {
    if (runHistory_ == nullptr) {
        runHistory_ = new RunHistoryWindow(RunHistory(), this);
        runHistory_->setWindowFlag(Qt::Window);
    }
    // Needed for the later calls, when the kept window still holds the runs of its last reading; a
    // new one has just read them in its constructor.
    runHistory_->Refresh();
    runHistory_->show();
    runHistory_->raise();
    runHistory_->activateWindow();
    return *runHistory_;
}

void ZandrelWindow::ReportToolFailure(const HostedTool& tool, const std::exception& error) {
    QMessageBox::critical(this, windowTitle(), tr("%1 failed: %2").arg(ToolName(tool), QString::fromUtf8(error.what())));
}

// Gives null for no item and for a folder. The pointer leads into context_.tools.
HostedTool* ZandrelWindow::ToolOfItem(QTreeWidgetItem* item) {
    const QVariant index = item != nullptr ? item->data(0, kToolIndexRole) : QVariant();
    if (!index.isValid()) return nullptr;
    return &context_.tools.at(static_cast<std::size_t>(index.toInt()));
}

bool ZandrelWindow::SelectPath(const QString& path) {
    // An invalid index means the model does not know the path; the view is then left untouched,
    // and ShowInCatalog can refresh and try again.
    const QModelIndex index = model_->IndexOfPath(path);
    if (!index.isValid()) return false;
    // Opens every folder above the entry, since it could not be seen or scrolled to inside a
    // closed one.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) catalogView_->expand(parent);
    // Making the entry current also updates the location line, through the currentChanged
    // connection.
    catalogView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    catalogView_->scrollTo(index);
    return true;
}

void ZandrelWindow::ShowLocation() {
    const QModelIndex current = catalogView_->currentIndex();
    // With nothing current the start folder is shown, as it is when the window has just opened.
    location_->setText(current.isValid() ? model_->PathOf(current) : context_.startFolder);
}

void ZandrelWindow::RefreshCatalog() {
    model_->RefreshAll();
    // Called directly so that the location line matches the reloaded model even if no
    // currentChanged signal came.
    ShowLocation();
}

}  // namespace zandrel
