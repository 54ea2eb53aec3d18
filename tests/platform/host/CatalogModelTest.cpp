/*
 * Runs the catalog model against a real folder tree on disk and checks the rows, kinds, icons,
 * dataset names, paths and drag data it reports, then how it follows changes. Each test gets its
 * own temporary workspace and a model opened on it. Looking a child up goes through the listing
 * helper, which fetches the parent first, so a lookup also reads the parent folder. Expected lists
 * are compared in order, which tests the sorting along with the content. The refresh test makes
 * the same disk changes and expects the same result for each way of refreshing.
 */
#include "platform/host/catalog/CatalogModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "datasets/CatalogNames.h"
#include "platform/objects/NameFactory.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace zandrel {

// Failures name the kinds; found by lookup in the kind's namespace.
void PrintTo(CatalogItemKind kind, std::ostream* out) {
    // The kind's number is the index, so the names must stand in the order of the enum's values. A
    // kind numbered above 3 needs a name here first, or the lookup reads past the end.
    static const char* const kNames[] = {"Folder", "Coverage", "Grid", "File"};
    *out << kNames[static_cast<int>(kind)];
}

namespace {

namespace fs = std::filesystem;
using quarnet::testing::MakeFile;
using quarnet::testing::MakeGrid;
using quarnet::testing::SampleData;
using quarnet::testing::TempDir;

using Children = std::vector<std::pair<std::string, CatalogItemKind>>;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// The content of from lands directly in to, not in a subfolder named after from. Only the last
// folder of to is created, so its parent must exist, and a file already there makes the copy
// throw.
void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive);
}

// A coverage workspace as users keep them: the sample coverage with its info
// folder, a sample grid, a plain folder tree and two files. The names are
// chosen so that a case-sensitive or files-first order would differ.
class CatalogModelTest : public ::testing::Test {
protected:
    // The work folder does not exist yet at this point; the first copy below creates it, so that
    // copy has to come before the steps that put something into it.
    CatalogModelTest() : ws_(temp_ / "work") {
        CopyFolder(SampleData() / "cov_lines", ws_);  // lines/ and info/
        CopyFolder(SampleData() / "grid_abc3x1" / "abc3x1", ws_ / "abc3x1");
        // Two levels below Zeta give the refresh and path tests folders that the model has not
        // read until something opens them.
        fs::create_directories(ws_ / "Zeta" / "nested" / "deep");
        MakeFile(ws_ / "Zulu.txt", "z");
        MakeFile(ws_ / "aaa.txt", "a");
        // The model is opened last, on the finished tree, so a test starts with no change
        // outstanding.
        model_ = std::make_unique<CatalogModel>(Q(ws_));
    }

    // The model has one top row, the start folder itself; what the workspace holds are children of
    // that row.
    QModelIndex Root() const { return model_->index(0, 0); }

    // Fetches only when the model offers it, so a folder already read is listed from the rows the
    // model holds, without asking for a new read. One fetch has to bring all the rows, since it is
    // not repeated. KindOf is dereferenced unchecked and so must have a value for each listed row.
    Children ChildrenOf(const QModelIndex& parent) {
        if (model_->canFetchMore(parent)) model_->fetchMore(parent);
        Children children;
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex child = model_->index(row, 0, parent);
            children.emplace_back(child.data().toString().toStdString(), *model_->KindOf(child));
        }
        return children;
    }

    // Compares names exactly, case included, and gives an invalid index when nothing matches. An
    // invalid index used as a parent means the top level, so a chained lookup after a miss
    // searches the row of the start folder instead of stopping.
    QModelIndex Child(const QModelIndex& parent, const std::string& name) {
        const Children children = ChildrenOf(parent);
        for (std::size_t row = 0; row < children.size(); ++row) {
            if (children[row].first == name) return model_->index(static_cast<int>(row), 0, parent);
        }
        return {};
    }

    // Reaches only direct children of the start folder. A name that is not there hands NameOf an
    // invalid index, so callers that depend on the result assert it first.
    ostrel::NamePtr NameAt(const std::string& name) { return model_->NameOf(Child(Root(), name)); }

    // The order of these members matters: ws_ is built from temp_, and since members are destroyed
    // in reverse, the model goes before the temporary folder object does.
    TempDir temp_;
    fs::path ws_;
    std::unique_ptr<CatalogModel> model_;
};

// Grids, coverages and folders form one sorted group and files a second one, both regardless of
// case. By character codes Zeta would lead its group, as Z is 90 and a is 97; sorted without
// groups, aaa.txt would be first.
const Children kTopChildren = {{"abc3x1", CatalogItemKind::Grid},
                               {"lines", CatalogItemKind::Coverage},
                               {"Zeta", CatalogItemKind::Folder},
                               {"aaa.txt", CatalogItemKind::File},
                               {"Zulu.txt", CatalogItemKind::File}};

TEST_F(CatalogModelTest, ShowsStartFolderOnTopThenSortedKindsWithInfoHidden) {
    ASSERT_EQ(model_->rowCount(), 1);
    EXPECT_EQ(Root().data().toString(), Q(ws_));
    EXPECT_EQ(Root().data(Qt::ToolTipRole).toString(), Q(ws_));
    EXPECT_EQ(model_->RootIndex(), Root());

    // This listing also fetches the rows; without it the loop below would find a row count of 0
    // and check nothing.
    EXPECT_EQ(ChildrenOf(Root()), kTopChildren);
    for (int row = 0; row < model_->rowCount(Root()); ++row) {
        const QModelIndex child = model_->index(row, 0, Root());
        const auto path = ws_ / kTopChildren[static_cast<std::size_t>(row)].first;
        EXPECT_EQ(model_->PathOf(child), Q(path));
        EXPECT_EQ(child.data(Qt::ToolTipRole).toString(), Q(path));
        EXPECT_EQ(child.parent(), Root());
        // Coverages and grids are folders on disk too, yet the model shows them as leaves. Zeta is
        // the one row that can be opened, and as it has not been read, it must still offer a
        // fetch.
        const bool folder = kTopChildren[static_cast<std::size_t>(row)].second == CatalogItemKind::Folder;
        EXPECT_EQ(model_->hasChildren(child), folder) << path;
        EXPECT_EQ(model_->canFetchMore(child), folder) << path;
    }
}

TEST_F(CatalogModelTest, DrawsOneLegibleIconPerKind) {
    std::vector<QImage> icons;
    for (const auto& [name, kind] : kTopChildren) {
        if (name == "Zulu.txt") continue;  // the second file shares the file icon
        const QIcon icon = qvariant_cast<QIcon>(Child(Root(), name).data(Qt::DecorationRole));
        // The icons are compared as 16 by 16 pixel images, because QIcon has no comparison of its
        // own. The four images make six pairs, and each must differ.
        icons.push_back(icon.pixmap(16, 16).toImage());
        ASSERT_FALSE(icons.back().isNull()) << name;
    }
    for (std::size_t i = 0; i < icons.size(); ++i) {
        for (std::size_t j = i + 1; j < icons.size(); ++j) EXPECT_NE(icons[i], icons[j]) << i << " and " << j;
    }
}

TEST_F(CatalogModelTest, NamesMatchTheToolsDatasetTypes) {
    struct Case {
        const char* item;
        const char* types;
        bool matches;
    };
    const Case cases[] = {
        {"lines", "COVERAGE", true},   {"lines", "GRID", false},         {"abc3x1", "GRID", true},
        {"abc3x1", "COVERAGE", false}, {"Zeta", "COVERAGE;GRID", false}, {"aaa.txt", "COVERAGE;GRID", false},
    };
    for (const Case& c : cases) {
        const ostrel::NamePtr name = NameAt(c.item);
        ASSERT_TRUE(name) << c.item;
        EXPECT_EQ(quarnet::AllDatasetsMatchTypes({name}, c.types), c.matches) << c.item << " as " << c.types;
        // The path has to survive the trip through the name object, whatever the kind of item,
        // since it is how a dataset is found again from its name.
        EXPECT_EQ(quarnet::GetDatasetPath(name.get()), (ws_ / c.item).string());
    }
    // A folder holding an info folder is a coverage workspace; one without is not.
    EXPECT_EQ(quarnet::GetWorkspaceKind(*model_->NameOf(Root())), 1);
    EXPECT_EQ(quarnet::GetWorkspaceKind(*NameAt("Zeta")), 0);
}

// What a run leaves next to datasets, a lock file, and the folders outputs
// are being written in are hidden: none of them is a dataset.
TEST_F(CatalogModelTest, NamesStartingWithADotAreNotListed) {
    // These are full copies of a real grid and a real coverage, so their content alone would get
    // them listed; only the leading dot can keep them out.
    CopyFolder(SampleData() / "grid_abc3x1" / "abc3x1", ws_ / ".abc3x1.partial-42");
    CopyFolder(ws_ / "lines", ws_ / ".lines.partial-42");
    MakeFile(ws_ / ".abc3x1.lock", "");
    MakeFile(ws_ / "Zeta" / ".notes", "");
    // A second model is opened because the fixture's was made before the dotted items existed;
    // this one meets them in its first read. Zeta is listed as well, to show that the rule holds
    // below the start folder.
    model_ = std::make_unique<CatalogModel>(Q(ws_));
    EXPECT_EQ(ChildrenOf(Root()), kTopChildren);
    EXPECT_EQ(ChildrenOf(Child(Root(), "Zeta")), (Children{{"nested", CatalogItemKind::Folder}}));

    MakeFile(ws_ / ".lines.lock", "");
    model_->RefreshAll();
    EXPECT_EQ(ChildrenOf(Root()), kTopChildren) << "nor after a refresh";
}

TEST_F(CatalogModelTest, DragCarriesTheNamesAndThePaths) {
    const QModelIndex grid = Child(Root(), "abc3x1");
    const QModelIndex coverage = Child(Root(), "lines");
    const QModelIndex file = Child(Root(), "aaa.txt");
    const QString mimeType = QString::fromLatin1(ostrel::NameFactory::kMimeType);
    ASSERT_TRUE(model_->mimeTypes().contains(mimeType));

    // The grid is passed twice and the order is not that of the rows. Three names must come out,
    // in the order passed: coverage, grid, file, with the repeated grid dropped. The caller owns
    // the returned object, hence the unique_ptr.
    std::unique_ptr<QMimeData> mime(model_->mimeData({coverage, grid, file, grid}));
    ASSERT_TRUE(mime);
    const QByteArray packed = mime->data(mimeType);
    // The view borrows the bytes of packed, which therefore stays alive across the call. The size
    // is passed along because packed data may contain zero bytes.
    const ostrel::NameList names = ostrel::NameFactory::Unpack(std::string_view(packed.constData(), packed.size()));

    ASSERT_EQ(names.size(), 3u);
    EXPECT_TRUE(quarnet::AllDatasetsMatchTypes({names[0]}, quarnet::kCoverageCode));
    EXPECT_TRUE(quarnet::AllDatasetsMatchTypes({names[1]}, quarnet::kGridCode));
    const std::vector<fs::path> paths = {ws_ / "lines", ws_ / "abc3x1", ws_ / "aaa.txt"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(quarnet::GetDatasetPath(names[i].get()), paths[i].string()) << i;
    }
    EXPECT_EQ(mime->text(), Q(paths[0]) + "\n" + Q(paths[1]) + "\n" + Q(paths[2]));
}

// After the tool writes a grid, removes one, and a folder turns into a grid,
// every way of refreshing shows it, while untouched items stay what they were.
struct RefreshWay {
    // It also ends the name of the test instance, where GoogleTest accepts only letters, digits
    // and underscores, so it cannot contain spaces.
    const char* name;
    // Gets the model and the workspace folder after the disk has changed, and must leave the model
    // in step with it.
    std::function<void(CatalogModel&, const fs::path&)> refresh;
};

// Without this, GoogleTest would describe a failing parameter as a dump of the struct's bytes.
void PrintTo(const RefreshWay& way, std::ostream* out) { *out << way.name; }

class CatalogRefreshTest : public CatalogModelTest, public ::testing::WithParamInterface<RefreshWay> {};

TEST_P(CatalogRefreshTest, ShowsNewDatasetsDropsGoneOnesAndKeepsTheRest) {
    // The tree is opened down to deep before anything changes, so the refresh has rows already
    // read to correct at each level, not just folders to read for the first time.
    const QModelIndex zeta = Child(Root(), "Zeta");
    const QModelIndex nested = Child(zeta, "nested");
    ChildrenOf(Child(nested, "deep"));
    // Persistent indexes follow their item when rows move, and plain ones do not. The coverage
    // starts in row 1 and must end in row 0 once abc3x1 above it is gone. If a refresh rebuilt the
    // rows instead of updating them, this index would turn invalid.
    const QPersistentModelIndex keptCoverage = Child(Root(), "lines");
    const QPersistentModelIndex keptFolder = nested;

    CopyFolder(SampleData() / "grid_teststa" / "teststa", ws_ / "Zeta" / "teststa");
    fs::remove_all(ws_ / "abc3x1");
    MakeGrid(ws_ / "Zeta" / "nested", "deep");
    GetParam().refresh(*model_, ws_);

    const Children top = {{"lines", CatalogItemKind::Coverage},
                          {"Zeta", CatalogItemKind::Folder},
                          {"aaa.txt", CatalogItemKind::File},
                          {"Zulu.txt", CatalogItemKind::File}};
    EXPECT_EQ(ChildrenOf(Root()), top);
    // Zeta is looked up afresh because the plain index taken before the refresh may no longer hold
    // after rows have been removed.
    EXPECT_EQ(ChildrenOf(Child(Root(), "Zeta")),
              (Children{{"nested", CatalogItemKind::Folder}, {"teststa", CatalogItemKind::Grid}}));
    EXPECT_EQ(ChildrenOf(keptFolder), (Children{{"deep", CatalogItemKind::Grid}}));
    ASSERT_TRUE(keptCoverage.isValid());
    EXPECT_EQ(keptCoverage.row(), 0);
    EXPECT_EQ(model_->PathOf(keptCoverage), Q(ws_ / "lines"));
    EXPECT_EQ(model_->PathOf(keptFolder), Q(ws_ / "Zeta" / "nested"));
}

// The last argument names each instance after its way, so a failure reads as
// Ways/CatalogRefreshTest with the ending Everything instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Ways, CatalogRefreshTest,
    ::testing::Values(
        RefreshWay{"TheChangedFolders",
                   [](CatalogModel& model, const fs::path& ws) {
                       // Each of the three folders directly holds one change: the workspace lost
                       // abc3x1, Zeta gained teststa, and in nested the folder deep became a grid.
                       for (const auto& folder : {ws, ws / "Zeta", ws / "Zeta" / "nested"}) model.Refresh(Q(folder));
                   }},
        // New, gone, and changed kind: each settled by the folder above it.
        RefreshWay{"TheDatasetsThemselves",
                   [](CatalogModel& model, const fs::path& ws) {
                       const fs::path zeta = ws / "Zeta";
                       for (const auto& dataset : {ws / "abc3x1", zeta / "teststa", zeta / "nested" / "deep"}) {
                           model.Refresh(Q(dataset));
                       }
                   }},
        RefreshWay{"Everything", [](CatalogModel& model, const fs::path&) { model.RefreshAll(); }}),
    [](const ::testing::TestParamInfo<RefreshWay>& way) { return std::string(way.param.name); });

TEST_F(CatalogModelTest, IndexOfPathReadsTheFoldersOnTheWay) {
    const QModelIndex zeta = Child(Root(), "Zeta");
    // Zeta must still be unread here, or the lookup below would not prove that it reads the
    // folders on the way by itself.
    ASSERT_TRUE(model_->canFetchMore(zeta));

    const QModelIndex deep = model_->IndexOfPath(Q(ws_ / "Zeta" / "nested" / "deep"));
    ASSERT_TRUE(deep.isValid());
    EXPECT_EQ(model_->PathOf(deep), Q(ws_ / "Zeta" / "nested" / "deep"));
    EXPECT_EQ(model_->KindOf(deep), CatalogItemKind::Folder);
    EXPECT_EQ(deep.parent().parent(), zeta);

    struct Case {
        std::string path;
        QString found;  // empty: no item
    };
    // Trailing slashes, single dots and double dots are resolved before the search, so
    // Zeta/../lines finds lines. The hidden info folder, a file inside a coverage, a missing name
    // and paths above the start folder give no item, and PathOf then returns an empty string.
    const Case cases[] = {
        {ws_.string() + "/", Q(ws_)},
        {(ws_ / "Zeta" / "." / "nested" / "").string(), Q(ws_ / "Zeta" / "nested")},
        {(ws_ / "Zeta" / ".." / "lines").string(), Q(ws_ / "lines")},
        {(ws_ / "info").string(), {}},
        {(ws_ / "lines" / "arc.adf").string(), {}},
        {(ws_ / "Zeta" / "missing").string(), {}},
        {(ws_ / "..").string(), {}},
        {"/", {}},
    };
    for (const Case& c : cases) {
        const QModelIndex found = model_->IndexOfPath(QString::fromStdString(c.path));
        EXPECT_EQ(model_->PathOf(found), c.found) << c.path;
    }
}

// The tester reads the whole tree when attached and checks every change. It
// re-walks the tree inside the model's own signals, where a nested read would
// trip it, so the new folder is empty.
TEST_F(CatalogModelTest, StaysAConsistentModelWhileReadAndRefreshed) {
    // Fatal makes the first broken rule abort the whole run, not just fail this test. The tester
    // is declared locally, so it goes before the model it observes.
    QAbstractItemModelTester tester(model_.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    CopyFolder(SampleData() / "grid_teststa" / "teststa", ws_ / "Zeta" / "teststa");
    fs::create_directories(ws_ / "Zeta" / "empty");
    fs::remove_all(ws_ / "abc3x1");
    fs::remove_all(ws_ / "Zeta" / "nested");
    // One refresh has to announce removals and insertions on two levels, including a folder whose
    // own child has already been read.
    model_->RefreshAll();
    EXPECT_EQ(ChildrenOf(Child(Root(), "Zeta")),
              (Children{{"empty", CatalogItemKind::Folder}, {"teststa", CatalogItemKind::Grid}}));
}

// A folder shown is watched: a grid a run puts into it (made under a hidden
// name, then renamed into place) and a file removed from it show without a
// refresh; a folder not yet read is not watched and costs nothing.
TEST_F(CatalogModelTest, AFolderShownFollowsWhatIsMadeAndRemovedInIt) {
    const QModelIndex zeta = Child(Root(), "Zeta");
    ASSERT_EQ(ChildrenOf(Root()), kTopChildren);
    CopyFolder(SampleData() / "grid_abc3x1" / "abc3x1", ws_ / ".abc.partial-1");
    // A rename within one folder happens in a single step, so the grid appears under its final
    // name already complete.
    fs::rename(ws_ / ".abc.partial-1", ws_ / "made");
    fs::remove(ws_ / "aaa.txt");
    const auto shows = [&](const Children& expected) {
        // The wait keeps the event loop turning, which the change notices need to arrive, and
        // compares the whole list each time, because the changes may show one after another. It
        // gives up after 10 seconds.
        return QTest::qWaitFor([&] { return ChildrenOf(Root()) == expected; }, 10000);
    };
    EXPECT_TRUE(shows({{"abc3x1", CatalogItemKind::Grid},
                       {"lines", CatalogItemKind::Coverage},
                       {"made", CatalogItemKind::Grid},
                       {"Zeta", CatalogItemKind::Folder},
                       {"Zulu.txt", CatalogItemKind::File}}));
    // Asks for the row count directly, because ChildrenOf would fetch Zeta and spoil the check.
    // The folder made next is then found by Zeta's first read.
    EXPECT_EQ(model_->rowCount(zeta), 0) << "Zeta was never read";
    fs::create_directories(ws_ / "Zeta" / "later");
    ASSERT_EQ(ChildrenOf(zeta), (Children{{"later", CatalogItemKind::Folder}, {"nested", CatalogItemKind::Folder}}));
}

}  // namespace
}  // namespace zandrel
