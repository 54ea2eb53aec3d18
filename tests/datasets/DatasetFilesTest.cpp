/*
 * Checks how folders on disk are recognised as grids or coverages, and how plain files, folders
 * and missing write permission are detected. Each test builds its own small tree in a temporary
 * folder; one walks the bundled sample data instead. The two dataset kinds exclude each other,
 * with the grid file taking precedence, so many cases ask both IsGrid and IsCoverage about the
 * same path. Paths that are empty or do not exist give false and raise nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "datasets/DatasetFiles.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;

class DatasetFilesTest : public ::testing::Test {
protected:
    // The framework constructs a new fixture for each test, so no test sees the files of another.
    TempDir dir_;
};

TEST_F(DatasetFilesTest, AGridIsAFolderHoldingTheGridFile) {
    const auto dem = MakeGrid(dir_ / "work", "dem");
    EXPECT_TRUE(IsGrid(dem.string()));
    EXPECT_FALSE(IsCoverage(dem.string()));
    // Whatever else it holds, the grid file makes it a grid.
    MakeCoverage(dir_ / "work", "dem");
    EXPECT_TRUE(IsGrid(dem.string()));
    EXPECT_FALSE(IsCoverage(dem.string()));
    // Upper-case names are tried separately because on a case-sensitive file system they are
    // different files from the lower-case ones.
    MakeFile(dir_ / "upper" / "DEM" / "W001001.ADF");
    EXPECT_TRUE(IsGrid((dir_ / "upper" / "DEM").string()));
    EXPECT_FALSE(IsGrid((dir_ / "work").string()));
    EXPECT_FALSE(IsGrid((dir_ / "nothing").string()));
    EXPECT_FALSE(IsGrid(""));
}

TEST_F(DatasetFilesTest, ACoverageNeedsItsMarkerFilesAndAnInfoFolder) {
    const auto roads = MakeCoverage(dir_ / "work", "roads");
    EXPECT_TRUE(IsCoverage(roads.string()));
    EXPECT_FALSE(IsCoverage(roads.string() + "/")) << "a trailing separator leaves no dataset name";
    EXPECT_FALSE(IsGrid(roads.string()));

    // Both marker files are present here and only the info folder is lacking, so that alone must
    // cause the refusal.
    MakeFile(dir_ / "noinfo" / "roads" / "tic.adf");
    MakeFile(dir_ / "noinfo" / "roads" / "bnd.adf");
    EXPECT_FALSE(IsCoverage((dir_ / "noinfo" / "roads").string()));

    // No info folder is made for this one: it shares the one that MakeCoverage set up in "work".
    // The double-precision marker names count as well, in either case and even mixed.
    const auto doubles = dir_ / "work" / "parcels";
    MakeFile(doubles / "DBLTIC.ADF");
    MakeFile(doubles / "dblbnd.adf");
    EXPECT_TRUE(IsCoverage(doubles.string()));

    // One marker is not enough, even though the info folder is there.
    const auto ticsOnly = dir_ / "work" / "tics";
    MakeFile(ticsOnly / "tic.adf");
    EXPECT_FALSE(IsCoverage(ticsOnly.string()));
    EXPECT_FALSE(IsCoverage((dir_ / "work" / "missing").string()));
    EXPECT_FALSE(IsCoverage((dir_ / "work" / "info").string()));
    EXPECT_FALSE(IsCoverage("roads"));
    EXPECT_FALSE(IsCoverage(""));
}

// Only the dataset's own name is judged. A trailing separator or "/." does not disguise the
// leading dot of ".dem.partial-42", while "dem" inside ".hidden" is still a grid.
TEST_F(DatasetFilesTest, AHiddenNameIsNoDatasetWhateverTheFolderHolds) {
    const auto grid = MakeGrid(dir_ / "work", ".dem.partial-42");
    const auto coverage = MakeCoverage(dir_ / "work", ".roads");
    MakeGrid(dir_ / "work" / ".hidden", "dem");
    const struct {
        const char* name;
        std::string path;
        bool isGrid;
        bool isCoverage;
    } cases[] = {
        {"a grid being written", grid.string(), false, false},
        {"... with a trailing separator", grid.string() + "/", false, false},
        {"... named through its own folder", (grid / ".").string(), false, false},
        {"a hidden coverage", coverage.string(), false, false},
        {"a grid in a hidden folder", (dir_ / "work" / ".hidden" / "dem").string(), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsGrid(c.path), c.isGrid) << c.name;
        EXPECT_EQ(IsCoverage(c.path), c.isCoverage) << c.name;
    }
}

TEST_F(DatasetFilesTest, TheSampleDatasetsAreWhatTheySayTheyAre) {
    const auto data = SampleData();
    // Stops at once when the sample data is absent, so that the failure is not spread over a list
    // of false answers.
    ASSERT_TRUE(std::filesystem::exists(data / "cov_lines"));
    for (const char* coverage : {"cov_lines/lines", "cov_points/points", "cov_polygons/polys"}) {
        EXPECT_TRUE(IsCoverage((data / coverage).string())) << coverage;
        EXPECT_FALSE(IsGrid((data / coverage).string())) << coverage;
    }
    int grids = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_directory()) continue;
        // With an error code, exists reports failure as false and does not throw in the middle of
        // the walk.
        std::error_code ec;
        if (!std::filesystem::exists(entry.path() / "w001001.adf", ec) &&
            !std::filesystem::exists(entry.path() / "W001001.ADF", ec)) {
            continue;
        }
        EXPECT_TRUE(IsGrid(entry.path().string())) << entry.path();
        EXPECT_FALSE(IsCoverage(entry.path().string())) << entry.path();
        ++grids;
    }
    // Without the count, a walk that found no grid would pass, since none of the checks in the
    // loop would have run.
    EXPECT_EQ(grids, 4) << "every sample grid was looked at";
}

TEST_F(DatasetFilesTest, ExistingFilesWithAndWithoutAnExtension) {
    // The extension is compared without regard to case, so "b.PRJ" matches "prj". It must also
    // match as a whole: "b.prj2" does not pass merely because it begins with the same letters.
    const auto upper = MakeFile(dir_ / "a" / "b.PRJ").string();
    const auto longer = MakeFile(dir_ / "a" / "b.prj2").string();
    EXPECT_TRUE(IsExistingFile(upper));
    EXPECT_TRUE(IsExistingFile(upper, "prj"));
    EXPECT_FALSE(IsExistingFile(longer, "prj"));
    EXPECT_TRUE(IsExistingFile(longer));
    EXPECT_FALSE(IsExistingFile(longer, "prj2")) << "a four-letter extension never matches";
    EXPECT_FALSE(IsExistingFile((dir_ / "a").string()));
    EXPECT_FALSE(IsExistingFile((dir_ / "a" / "none.prj").string(), "prj"));
    EXPECT_TRUE(IsExistingFolder((dir_ / "a").string()));
    EXPECT_FALSE(IsExistingFolder(upper));
    EXPECT_FALSE(IsExistingFolder(""));
}

TEST_F(DatasetFilesTest, ReadOnlyMeansNoWritePermission) {
    const auto file = MakeFile(dir_ / "ro" / "f.prj");
    EXPECT_FALSE(IsReadOnly(file.string()));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_TRUE(IsReadOnly(file.string()));
    // The execute bit stays on, because without it the entries of the folder could not be reached.
    std::filesystem::permissions(dir_ / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_TRUE(IsReadOnly((dir_ / "ro").string()));
    EXPECT_FALSE(IsReadOnly((dir_ / "missing").string()));
    // Write permission has to come back before the fixture goes, since the file inside a read-only
    // folder cannot be deleted.
    std::filesystem::permissions(dir_ / "ro", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace quarnet
