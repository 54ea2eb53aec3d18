// The host family's dataset browse dialog and name filter, on real folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "datasets/CatalogNames.h"
#include "platform/host/catalog/NameTypeFilter.h"
#include "platform/host/qt/DatasetBrowseDialog.h"
#include "platform/objects/NameEnumerator.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::CoverageNameOf;
using quarnet::testing::GridNameOf;
using quarnet::testing::MakeCoverage;
using quarnet::testing::MakeFile;
using quarnet::testing::MakeGrid;

// Each test gets a fresh folder holding one grid, one coverage, one subfolder and one plain file.
// The tests address rows by number, so a dataset added here shifts the rows they pick.
class DatasetBrowseTest : public ::testing::Test {
protected:
    DatasetBrowseTest() {
        MakeGrid(work_, "elev");
        MakeCoverage(work_, "roads");
        fs::create_directories(work_ / "sub");
        MakeFile(work_ / "notes.txt", "x");
    }

    // Does what the user does in the browse window once it shows, then closes
    // it with OK (or Cancel when the step says so).
    void WhenTheBrowserShows(const std::function<bool(QDialog&, QTreeView&)>& step) {
        // The browse call blocks in its own event loop, so the step has to be queued before that
        // call; the zero timer then fires inside that loop, once the window is modal. The step is
        // captured by copy because the caller's function object may be gone by then, while the
        // test's locals it refers to are still in scope.
        QTimer::singleShot(0, [step] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            auto* tree = window->findChild<QTreeView*>("tree");
            auto* buttons = window->findChild<QDialogButtonBox*>();
            const bool ok = step(*window, *tree);
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            if (window->isVisible()) window->reject();  // OK did not take it: the test says what it saw
        });
    }
    // The names of the rows below the current item, as the tree shows them.
    static std::vector<std::string> RowsBelowCurrent(QTreeView& tree) {
        std::vector<std::string> rows;
        // The model may fill a folder lazily, and rowCount counts just the rows fetched so far, so
        // fetching runs until nothing is left before the rows are read.
        const QModelIndex current = tree.currentIndex();
        while (tree.model()->canFetchMore(current)) tree.model()->fetchMore(current);
        for (int row = 0; row < tree.model()->rowCount(current); ++row) {
            rows.push_back(tree.model()->index(row, 0, current).data().toString().toStdString());
        }
        return rows;
    }
    // Row numbers count below the item that is current on entry. The call moves the current item
    // to the last row given, so RowsBelowCurrent has to be called before it to list the same
    // folder.
    static void SelectBelowCurrent(QTreeView& tree, std::initializer_list<int> rows) {
        const QModelIndex current = tree.currentIndex();
        tree.expand(current);
        tree.selectionModel()->clearSelection();
        for (int row : rows) {
            const QModelIndex index = tree.model()->index(row, 0, current);
            tree.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the current item and leaves the selection alone, so with rows 0 and 1
            // both stay selected and row 1 ends up current.
            tree.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }

    quarnet::testing::TempDir dir_;
    // Built from dir_, so it has to stay declared after it.
    fs::path work_ = dir_ / "work";
};

TEST_F(DatasetBrowseTest, OpensAtTheStartFolderAndGivesTheChosenDatasets) {
    DatasetBrowseDialog browser;
    std::vector<std::string> offered;
    WhenTheBrowserShows([&](QDialog& window, QTreeView& tree) {
        EXPECT_EQ(window.windowTitle(), "Choose");
        offered = RowsBelowCurrent(tree);
        SelectBelowCurrent(tree, {0, 1});
        return true;
    });
    // The start folder also holds notes.txt, which must not show up among the rows offered.
    const ostrel::NameList names = browser.BrowseToOpen("Choose", "COVERAGE;GRID", true, QString::fromStdString(work_.string()));
    EXPECT_EQ(offered, (std::vector<std::string>{"elev", "roads", "sub"})) << "no files";
    // Stops the test here on a wrong count, since the lines below index both names.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(quarnet::GetDatasetPath(names[0].get()), (work_ / "elev").string());
    EXPECT_EQ(quarnet::GetDatasetPath(names[1].get()), (work_ / "roads").string());
    EXPECT_TRUE(quarnet::DatasetMatchesType(*names[1], "COVERAGE"));

    // Grids only; the next browse starts in the folder of the last one.
    WhenTheBrowserShows([&](QDialog&, QTreeView& tree) {
        offered = RowsBelowCurrent(tree);
        return false;
    });
    // The same dialog object is used again, so the start folder "/" gives way to the remembered
    // one: the rows expected below are those of work_, without roads now that only grids are asked
    // for.
    EXPECT_TRUE(browser.BrowseToOpen("Choose", "GRID", false, "/").empty()) << "cancelled";
    EXPECT_EQ(offered, (std::vector<std::string>{"elev", "sub"}));
}

TEST_F(DatasetBrowseTest, ASaveGivesTheNewPathInTheChosenFolder) {
    DatasetBrowseDialog browser;
    WhenTheBrowserShows([&](QDialog& window, QTreeView& tree) {
        // A GRID browse leaves out roads, so the rows are elev and sub and row 1 is the folder,
        // unlike in the browse for both types.
        SelectBelowCurrent(tree, {1});  // the folder sub
        window.findChild<QLineEdit*>("name")->setText("newgrid");
        return true;
    });
    EXPECT_EQ(browser.BrowseToSave("Save", "GRID", QString::fromStdString(work_.string())).toStdString(),
              (work_ / "sub" / "newgrid").string());

    // A new dialog object, so that no folder remembered from the first save replaces the start
    // folder given.
    DatasetBrowseDialog fresh;
    WhenTheBrowserShows([&](QDialog&, QTreeView& tree) {
        SelectBelowCurrent(tree, {0});  // the grid elev offers its name
        return true;
    });
    EXPECT_EQ(fresh.BrowseToSave("Save", "GRID", QString::fromStdString(work_.string())).toStdString(),
              (work_ / "elev").string());
    WhenTheBrowserShows([&](QDialog&, QTreeView&) { return false; });
    EXPECT_EQ(fresh.BrowseToSave("Save", "GRID", "/"), "") << "cancelled";
}

// Which names the filter keeps: datasets of the types asked, as they are on disk.
TEST_F(DatasetBrowseTest, TheNameFilterKeepsTheTypesAsked) {
    // A grid on disk like elev, but with a leading dot in its name; no case below expects it, not
    // even those asking for grids.
    MakeGrid(work_, ".elev.partial-1");
    const ostrel::NamePtr grid = GridNameOf(work_ / "elev");
    const ostrel::NamePtr coverage = CoverageNameOf(work_ / "roads");
    const ostrel::NamePtr folder = std::make_shared<ostrel::WorkspaceName>((work_ / "sub").string(), "x");
    const ostrel::NamePtr hidden = GridNameOf(work_ / ".elev.partial-1");
    // A plain file name that points at the grid's folder. It is kept whenever grids are asked for,
    // which shows that the filter goes by what is on disk and not by the class of the name object.
    const ostrel::NamePtr file = std::make_shared<ostrel::FileName>((work_ / "elev").string());
    const struct {
        const char* types;
        // The same name objects in the order they are fed in, since shared pointers compare by
        // address.
        ostrel::NameList kept;
    } cases[] = {
        {"COVERAGE;GRID", {grid, coverage, file}},
        {"grid", {grid, file}},
        {"COVERAGE", {coverage}},
        {"TIN", {}},
    };
    for (const auto& c : cases) {
        // Each case gets its own enumerator, so none starts where the one before it stopped
        // reading.
        ostrel::NameEnumerator names({grid, coverage, folder, hidden, file});
        EXPECT_EQ(KeepNamesOfTypes(names, c.types), c.kept) << c.types;
    }
}

}  // namespace
}  // namespace zandrel
