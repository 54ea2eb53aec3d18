// The host window with the real tool library, registered in a store of the
// test's own: the tool tree, the context menu's enabling, and running the
// tool on the catalog's selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include <gdal.h>

#include "execution/CatalogApplication.h"
#include "platform/components/ComponentIds.h"
#include "platform/components/ComponentLibraryFile.h"
#include "platform/components/ComponentRegistry.h"
#include "platform/host/HostHelp.h"
#include "platform/host/RunHistory.h"
#include "platform/host/qt/RunHistoryWindow.h"
#include "platform/host/HostInstance.h"
#include "platform/host/ToolLoader.h"
#include "platform/host/catalog/CatalogModel.h"
#include "platform/host/qt/ZandrelHook.h"
#include "platform/host/qt/ZandrelWindow.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace zandrel {
namespace {

using quarnet::testing::TempDir;

// The path climbs from the bin folder to its sibling lib, so the suite needs a built library there
// before it can register anything.
const std::string kToolLibrary = std::string(QUARNET_BIN_DIR) + "/../lib/libquarnet.so";

// The store of the whole test program: the tool library reads it from the
// environment once, when its first object is made.
const std::filesystem::path& StoreFolder() {
    // Allocated on the first call and never deleted, so the path stays the same for the whole run
    // and no destructor touches the folder while other static objects are torn down at exit.
    static const TempDir* folder = new TempDir();
    return folder->Path();
}

// Finds the dialog by object name among the application's top-level widgets. A closed dialog that
// still exists as an object is skipped by the visibility test. The result is null if none is
// visible, and also if the widget of that name is no QDialog.
QDialog* OpenToolDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "frmQuarnet" && widget->isVisible()) return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

// Adds each widget's condition as 0 or 1. Two visible dialogs give 2 here, where OpenToolDialog
// would return the first it meets and hide the second.
int OpenToolDialogs() {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) open += widget->objectName() == "frmQuarnet" && widget->isVisible();
    return open;
}

// The library is registered once for the suite, while the workspace, the loader and the window are
// made anew for each test. What SetUpTestSuite writes reaches the tests through the store on disk,
// not through shared objects.
class ZandrelWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This comes before the store is made and the library is opened: the store is given no
        // path, and the library reads the variable just once.
        setenv("ZANDREL_REGISTRY_DIR", StoreFolder().c_str(), 1);
        registry::SqliteRegistryStore store;
        components::ComponentRegistry registry(store);
        components::ComponentLibraryFile library(kToolLibrary);
        ASSERT_EQ(library.RegisterServer(registry.Registrar()), 0);
        // The same class goes into two categories, which the tests see from two sides: as an entry
        // of the tool tree and as a command of the catalog. at(0) throws if the library lists no
        // class.
        registry.AddClassToCategory(library.ClassIds().at(0), components::kToolboxToolsCategory, "tools");
        registry.AddClassToCategory(library.ClassIds().at(0), components::kCatalogCommandsCategory, "commands");
    }

    void SetUp() override {
        quarnet::testing::MakeGrid(workspace_.Path() / "elev", "elev_cm_clip2");
        quarnet::testing::MakeCoverage(workspace_.Path() / "lines", "lines");
        quarnet::testing::MakeFile(workspace_.Path() / "notes" / "readme.txt", "x");
        std::vector<std::string> problems;
        loader_.LoadRegisteredTools(problems);
        // The message is evaluated only when the assertion fails, so front() is not called on an
        // empty list.
        ASSERT_TRUE(problems.empty()) << problems.front();
        ASSERT_EQ(loader_.Tools().size(), 1u);
        // Built after the assertions, so a failed load leaves window_ null; the test body is then
        // skipped, but TearDown still runs and must not use the window.
        window_ = std::make_unique<ZandrelWindow>(
            ZandrelContext{store_, instance_, HostPreferences{}, loader_.Tools(), QString::fromStdString(workspace_.Path().string())});
    }

    // Closes what a test left open, as a dialog still visible would be counted or returned in the
    // next test. topLevelWidgets() gives a list of its own, so closing a widget does not change
    // the list being walked.
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "frmQuarnet") widget->close();
        }
    }

    // Clears first and then relies on SelectPath adding to the selection, so two paths end up
    // selected together. A failed assertion leaves this helper only; the calling test goes on.
    void Select(const std::vector<std::string>& relativePaths) {
        window_->CatalogView().clearSelection();
        for (const auto& path : relativePaths) {
            ASSERT_TRUE(window_->SelectPath(QString::fromStdString((workspace_.Path() / path).string()))) << path;
        }
    }

    // Reads the flag from the store under this instance's key, not from the window. "(none)" tells
    // a value that was never written from the "0" of a tool that has ended.
    std::string ToolRunning() {
        for (const auto& value : store_.ListValues(instance_.Key() + "\\Settings")) {
            if (value.name == "ToolCurrentlyRunning") return value.data;
        }
        return "(none)";
    }

    // Members are destroyed in reverse order: the window goes first, then the loader and the
    // instance, and the store they were given outlives them. Keep this order when adding members.
    TempDir workspace_;
    registry::SqliteRegistryStore store_;
    HostInstance instance_{store_, std::to_string(getpid()), HostPreferences{}};
    ToolLoader loader_{store_};
    std::unique_ptr<ZandrelWindow> window_;
};

// Each level's count is asserted before its child is taken, because child(0) of an item without
// children is null and the next call on it would crash.
TEST_F(ZandrelWindowTest, TheToolSitsInTheTreeAtItsLocation) {
    QTreeWidget& tree = window_->ToolTree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* folder = tree.topLevelItem(0);
    EXPECT_EQ(folder->text(0), "Data Management Tools");
    ASSERT_EQ(folder->childCount(), 1);
    EXPECT_EQ(folder->child(0)->text(0), "Projections");
    ASSERT_EQ(folder->child(0)->childCount(), 1);
    EXPECT_EQ(folder->child(0)->child(0)->text(0), "Quarnet (coverages, grids)");
    EXPECT_FALSE(folder->child(0)->child(0)->icon(0).isNull());
}

// The command stays listed whatever is selected; its enabled flag alone changes. One unsuitable
// item is enough to turn it off: the grid alone gives true, the grid with readme.txt gives false.
TEST_F(ZandrelWindowTest, TheCommandIsEnabledForCoveragesAndGridsOnly) {
    struct Case {
        std::vector<std::string> selection;
        bool enabled;
    };
    for (const Case& c : {Case{{"elev/elev_cm_clip2"}, true}, Case{{"elev/elev_cm_clip2", "lines/lines"}, true},
                          Case{{"elev/elev_cm_clip2", "notes/readme.txt"}, false}, Case{{"notes"}, false}}) {
        Select(c.selection);
        const auto commands = window_->CatalogCommands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].first, "Quarnet (coverages, grids)");
        EXPECT_EQ(commands[0].second, c.enabled) << c.selection.front();
    }
}

TEST_F(ZandrelWindowTest, RunningTheToolOpensOneDialogOnTheSelection) {
    HostedTool& tool = loader_.Tools().front();
    Select({"elev/elev_cm_clip2"});
    window_->RunTool(tool);
    QDialog* dialog = OpenToolDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Project (coverages, grids)");
    EXPECT_EQ(ToolRunning(), "1");

    // A second run shows the warning, which the user closes; the first dialog stays.
    QString warning;
    // Queued before the second run, because the warning is modal and RunTool does not return until
    // it is closed. The timer fires in the box's own event loop. Without it the test would hang.
    QTimer::singleShot(0, [&warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->accept();
        }
    });
    window_->RunTool(tool);
    EXPECT_FALSE(warning.isEmpty());
    EXPECT_EQ(OpenToolDialogs(), 1);
    // The same pointer shows that the first dialog stayed, rather than being closed and replaced
    // by a new one.
    EXPECT_EQ(OpenToolDialog(), dialog);

    dialog->reject();
    EXPECT_EQ(ToolRunning(), "0");
}

TEST_F(ZandrelWindowTest, OnASelectionItIsNotEnabledForTheToolOpensEmpty) {
    Select({"notes/readme.txt"});
    // RunTool is called directly, past the menu's disabled command, so the dialog opens; the
    // unsuitable path must not reach its input field.
    window_->RunTool(loader_.Tools().front());
    QDialog* dialog = OpenToolDialog();
    ASSERT_NE(dialog, nullptr);
    const auto* input = dialog->findChild<QLineEdit*>("txtInDataset");
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->text().isEmpty()) << input->text().toStdString();
}

TEST_F(ZandrelWindowTest, ARunTellsTheCatalogOfItsNewDataset) {
    const auto output = workspace_.Path() / "elev" / "elevgeo";
    // Checked before the grid is made, so finding it later can be put down to the notification.
    ASSERT_FALSE(window_->SelectPath(QString::fromStdString(output.string())));
    quarnet::testing::MakeGrid(workspace_.Path() / "elev", "elevgeo");
    quarnet::CatalogApplication* application = window_->Hook().Application();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->NotifyUpdated(output.string(), 14));
    EXPECT_EQ(window_->Catalog().KindOf(window_->Catalog().IndexOfPath(QString::fromStdString(output.string()))),
              CatalogItemKind::Grid);
    // The folder "elsewhere" was never made, so the catalog has no place for the path and the call
    // reports false.
    EXPECT_FALSE(application->NotifyUpdated((workspace_.Path() / "elsewhere" / "x").string(), 14));
}

// Help > Contents (F1) finds the toolbox's overview beside the program, in
// the build tree as in an installation; About names the versions beneath.
TEST_F(ZandrelWindowTest, TheHelpMenuOpensTheOverviewAndTellsTheVersions) {
    QAction* contents = window_->menuBar()->findChild<QAction*>("actHelpContents");
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_NE(window_->menuBar()->findChild<QAction*>("actAbout"), nullptr);
    const auto page = HostHelpPage(QUARNET_BIN_DIR, kHostHelpOverview);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->filename(), "overview.html");
    // A bin folder with no help beside it gives no page at all, rather than a path to a missing
    // one.
    EXPECT_EQ(HostHelpPage(workspace_.Path() / "bin", kHostHelpOverview), std::nullopt);
    const QString about = ZandrelWindow::AboutText();
    EXPECT_TRUE(about.contains(QString("GDAL ") + GDALVersionInfo("RELEASE_NAME"))) << about.toStdString();
    EXPECT_TRUE(about.contains("PROJ ")) << about.toStdString();
}

// Tools > Run History lists the user's runs, newest first, and copies the
// request lines of the one chosen.
TEST_F(ZandrelWindowTest, TheRunHistoryListsTheRunsAndCopiesTheirRequestLines) {
    const quarnet::testing::TempDir state;
    const char* before = std::getenv("XDG_STATE_HOME");
    // Copied at once, since setenv may invalidate the pointer getenv returned. Afterwards "before"
    // serves only to tell whether the variable was set.
    const std::string kept = before != nullptr ? before : "";
    setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    RunHistory history;
    history.Append({"2027-01-03 20:00:00", "local", {"Project Grid /a /b /p.prj # # # #"}, 0, {"Project: done."}, 1.0});
    history.Append({"2027-01-03 20:01:00", "remote", {"Project  Cover /c /d /p.prj", "Project  Cover /e /f /p.prj"}, 2,
                    {"Project: /c is no coverage."}, 0.2});
    RunHistoryWindow& window = window_->OpenRunHistory();
    auto* runs = window.findChild<QListWidget*>("lstRuns");
    ASSERT_EQ(runs->count(), 2);
    EXPECT_TRUE(runs->item(0)->text().startsWith("2027-01-03 20:01:00  remote  failed  Project  Cover /c")) << runs->item(0)->text().toStdString();
    // The test chooses no row, so the newest run must already be chosen when the window opens,
    // both for this text and for the copy below.
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>("txtRun")->toPlainText().contains("Project: /c is no coverage."));
    window.findChild<QPushButton*>("cmdCopyRequests")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Project  Cover /c /d /p.prj\nProject  Cover /e /f /p.prj\n");
    // An unset variable is removed again, not set to an empty string, so later tests find the
    // environment as it was.
    if (before != nullptr) {
        setenv("XDG_STATE_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
}  // namespace zandrel
