#include <gtest/gtest.h>

#include "datasets/CatalogNames.h"
#include "datasets/DropData.h"
#include "platform/host/HostCatalog.h"
#include "platform/objects/DatasetOpener.h"
#include "platform/objects/NameFactory.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using namespace ostrel;
using namespace quarnet::testing;

std::shared_ptr<WorkspaceName> Workspace(const std::string& path, const std::string& factory = kCoverageWorkspaceFactory) {
    return std::make_shared<WorkspaceName>(path, factory);
}

NamePtr Coverage(const std::string& workspace, const std::string& name) {
    return std::make_shared<DatasetName>(name, kFeatureDataset, Workspace(workspace));
}

// The factory text is what sets this name apart from a coverage: it brings the ".shp" ending in
// GetDatasetPath and keeps the name from matching COVERAGE.
NamePtr Shapefile(const std::string& workspace, const std::string& name) {
    return std::make_shared<FeatureClassName>(name, Workspace(workspace, kShapefileWorkspaceFactory));
}

// The kind comes from the factory text, whatever its case and with or without a prefix, as
// "x.rdqworkspacefactory" shows. Texts that match nothing give 0. A dataset name answers with the
// kind of its workspace, while a file name has no workspace and gives 0.
TEST(CatalogNames, WorkspaceKindFromTheFactory) {
    const std::pair<const char*, int> cases[] = {
        {"ostrelCore.KorvaneWorkspaceFactory", 1}, {"ostrelCore.AccessWorkspaceFactory", 2},
        {"x.rdqworkspacefactory", 3},              {"ostrelCore.ShapefileWorkspaceFactory", 4},
        {"ostrelCore.PCCoverageWorkspaceFactory", 5}, {"ostrelCore.OleDBFactory", 0},
        {"ostrelCore.CadWorkspaceFactory", 8},     {"EdgeWorkspaceFactory", 9},
        {"VpfWorkspaceFactory", 10},               {"somethingElse", 0},
    };
    for (const auto& [factory, kind] : cases) {
        EXPECT_EQ(GetWorkspaceKind(WorkspaceName("/w", factory)), kind) << factory;
        EXPECT_EQ(GetWorkspaceKind(DatasetName("d", kFeatureDataset, Workspace("/w", factory))), kind) << factory;
    }
    EXPECT_EQ(GetWorkspaceKind(FileName("/w/a.prj")), 0);
}

TEST(CatalogNames, TypesOfNames) {
    TempDir dir;
    MakeGrid(dir.Path(), "dem");
    // This name points at a grid that MakeGrid has put on disk, unlike the "/w" names below, which
    // match or fail without any such fixture.
    const auto grid = std::make_shared<DatasetName>("dem", kRasterDataset, Workspace(dir.Path().string(), "x"));
    EXPECT_TRUE(DatasetMatchesType(*grid, "grid"));
    EXPECT_FALSE(DatasetMatchesType(*grid, "COVERAGE"));
    EXPECT_TRUE(DatasetMatchesType(*Coverage("/w", "roads"), "COVERAGE"));
    EXPECT_FALSE(DatasetMatchesType(*Coverage("/w", "roads"), "GRID"));
    EXPECT_FALSE(DatasetMatchesType(*Shapefile("/w", "roads"), "COVERAGE"));
    EXPECT_TRUE(DatasetMatchesType(FileName("/w/elev.GRID"), "GRID"));
    EXPECT_FALSE(DatasetMatchesType(FileName("/w/elev.txt"), "GRID"));
    EXPECT_FALSE(DatasetMatchesType(WorkspaceName("/w", kCoverageWorkspaceFactory), "COVERAGE"));
    // A wrapper is looked through, so the type is that of the name inside it.
    EXPECT_TRUE(DatasetMatchesType(NameWrapper(std::make_shared<DatasetName>("roads", kFeatureDataset, Workspace("/w"))),
                                   "COVERAGE"));

    // An empty list counts as no match, although "all of nothing" would logically be true. One
    // null or one unsuitable entry is enough to fail the whole list.
    EXPECT_FALSE(AllDatasetsMatchTypes({}, kCoverageOrGrid));
    EXPECT_FALSE(AllDatasetsMatchTypes({Coverage("/w", "roads"), Shapefile("/w", "rivers")}, kCoverageOrGrid));
    EXPECT_TRUE(AllDatasetsMatchTypes({Coverage("/w", "roads"), grid}, "coverage;grid"));
    EXPECT_FALSE(AllDatasetsMatchTypes({Coverage("/w", "roads"), nullptr}, kCoverageOrGrid));
    EXPECT_FALSE(AllDatasetsMatchTypes({grid}, kCoverageCode));

    // The codes are appended, so "X" stays in front; a caller that reuses a vector must clear it
    // first.
    std::vector<std::string> codes{"X"};
    SplitTypeList("COVERAGE;GRID", codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"X", "COVERAGE", "GRID"}));
}

// A workspace path ending in a separator does not get a second one, and a lower-case drive letter
// is raised. A feature class inside a dataset has the dataset's name in its path: "/gdb",
// "transport" and "roads" give "/gdb/transport/roads". A null name gives an empty path.
TEST(CatalogNames, PathsOfNames) {
    EXPECT_EQ(GetDatasetPath(Shapefile("/work", "roads").get()), "/work/roads.shp");
    EXPECT_EQ(GetDatasetPath(Shapefile("/work/", "roads").get()), "/work/roads.shp");
    EXPECT_EQ(GetDatasetPath(Coverage("c:/work", "roads").get()), "C:/work/roads");
    const auto transport = std::make_shared<DatasetName>("transport", kFeatureDataset, Workspace("/gdb"));
    const FeatureClassName inDataset("roads", Workspace("/gdb", "ostrelCore.AccessWorkspaceFactory"), transport);
    EXPECT_EQ(GetDatasetPath(&inDataset), "/gdb/transport/roads");
    EXPECT_EQ(GetDatasetPath(std::make_shared<NameWrapper>(std::static_pointer_cast<DatasetName>(Coverage("/w", "c"))).get()),
              "/w/c");
    EXPECT_EQ(GetDatasetPath(std::make_shared<WorkspaceName>("/work", "x").get()), "/work");
    EXPECT_EQ(GetDatasetPath(std::make_shared<FileName>("/work/a.prj").get()), "/work/a.prj");
    EXPECT_EQ(GetDatasetPath(nullptr), "");
}

// The tests set the public fields directly, and each call returns their current values, so one
// object can pass through several states.
class FakeCatalog final : public HostCatalog {
public:
    NameList SelectedNames() override { return selected; }
    NamePtr LocationName() override { return location; }
    bool LocationIsCatalogRoot() override { return root; }
    NameList selected;
    NamePtr location;
    bool root = false;
};

// The list is replaced, not extended: it starts with "/old/x", yet the count is 1 and the first
// entry is "/w/here". At the root an empty selection yields nothing. The flag is still true for
// the last case, which shows that the root rules out the location but not a real selection.
TEST(CatalogNames, SelectionOrElseTheLocationButNeverTheRoot) {
    FakeCatalog catalog;
    NameList names{Coverage("/old", "x")};
    catalog.location = Coverage("/w", "here");
    EXPECT_EQ(CollectCatalogSelection(catalog, names), 1);
    EXPECT_EQ(GetDatasetPath(names[0].get()), "/w/here");
    catalog.root = true;
    EXPECT_EQ(CollectCatalogSelection(catalog, names), 0);
    EXPECT_TRUE(names.empty());
    catalog.selected = {Coverage("/w", "a"), Coverage("/w", "b")};
    EXPECT_EQ(CollectCatalogSelection(catalog, names), 2);
    EXPECT_EQ(GetDatasetPath(names[1].get()), "/w/b");
}

TEST(CatalogNames, InputFromACollectionAnEnumeratorOrOneName) {
    NameList names;
    EXPECT_EQ(CollectInputNames(NameList{Coverage("/w", "a"), Coverage("/w", "b")}, names), 2);
    auto enumerator = std::make_shared<NameEnumerator>(NameList{Coverage("/w", "c")});
    enumerator->Next();  // read to its end before: the collector resets it
    names.clear();
    EXPECT_EQ(CollectInputNames(enumerator, names), 1);
    names.clear();
    EXPECT_EQ(CollectInputNames(Coverage("/w", "d"), names), 1);
    // The list is emptied before each further call, so a name left from the previous input cannot
    // hide a wrong result.
    names.clear();
    EXPECT_EQ(CollectInputNames(std::monostate{}, names), 0);
}

// Offers a single format and throws for others, which lets a test tell a missing format from data
// that cannot be unpacked.
class FakeDrop final : public DropData {
public:
    explicit FakeDrop(std::string data) : data_(std::move(data)) {}
    bool HasFormat(const std::string& mime) const override { return mime == NameFactory::kMimeType; }
    std::string Data(const std::string& mime) const override {
        if (!HasFormat(mime)) throw std::runtime_error("no such format");
        return data_;
    }

private:
    std::string data_;
};

// Packs one name of several kinds each and compares the paths after unpacking, order included. The
// first path holds a tab and a backslash on purpose: tabs separate the fields of the packed text,
// as the hand-written samples below show, so such characters must survive the trip.
TEST(CatalogNames, DroppedNamesComeBackAsTheyWerePacked) {
    const auto container = std::make_shared<DatasetName>("net", kFeatureDataset, Workspace("/g"));
    const NameList packed{Coverage("/data/odd\tfolder\\x", "roads"), Shapefile("/shp", "rivers"),
                          std::make_shared<FeatureClassName>("pipes", Workspace("/g", "x"), container),
                          std::make_shared<FileName>("/a/b.prj"), std::make_shared<WorkspaceName>("/w", "f"),
                          std::make_shared<NameWrapper>(std::static_pointer_cast<DatasetName>(Coverage("/w", "wrapped")))};
    const auto enumerator = GetDroppedNames(FakeDrop(NameFactory::Pack(packed)), NameFactory::kMimeType);
    std::vector<std::string> paths;
    while (auto name = enumerator->Next()) paths.push_back(GetDatasetPath(name.get()));
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/odd\tfolder\\x/roads", "/shp/rivers.shp", "/g/net/pipes",
                                               "/a/b.prj", "/w", "/w/wrapped"}));

    // The rejected texts are one without the header line, one with an unknown kind of name, and
    // one with a word, "four", in the third field of a dataset. They raise ObjectError, whereas
    // asking for an absent format ends in the std::runtime_error that FakeDrop throws.
    EXPECT_THROW(GetDroppedNames(FakeDrop("not names"), NameFactory::kMimeType), ObjectError);
    EXPECT_THROW(GetDroppedNames(FakeDrop("OSTREL-NAMES 1\nplanet\tx\n"), NameFactory::kMimeType), ObjectError);
    EXPECT_THROW(GetDroppedNames(FakeDrop("OSTREL-NAMES 1\ndataset\ta\tfour\t/w\tf\n"), NameFactory::kMimeType), ObjectError);
    EXPECT_THROW(GetDroppedNames(FakeDrop("x"), "text/plain"), std::runtime_error);
}

}  // namespace
}  // namespace quarnet
