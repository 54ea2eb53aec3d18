/*
 * Checks the unit name read from a coverage's projection file and keeps two misses apart: an empty
 * string for a coverage without the file, no value at all for a grid or a name that is not there.
 */
#include <gtest/gtest.h>

#include "platform/objects/CoverageProjection.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace ostrel {
namespace {

using namespace quarnet::testing;

TEST(CoverageProjection, TheUnitOfACoveragesOwnProjection) {
    const auto samples = SampleData();
    EXPECT_EQ(CoverageProjection::UnitName((samples / "cov_lines").string(), "lines"), "Meter") << "UTM in meters";
    EXPECT_EQ(CoverageProjection::UnitName((samples / "cov_points").string(), "points"), "") << "no prj.adf";
    EXPECT_EQ(CoverageProjection::UnitName((samples / "grid_teststa").string(), "teststa"), std::nullopt) << "a grid";
    EXPECT_EQ(CoverageProjection::UnitName((samples / "cov_lines").string(), "nothing"), std::nullopt);

    TempDir dir;
    const auto coverage = MakeCoverage(dir.Path(), "world");
    // The file name is in capitals here, and the abbreviation DD comes out as Degree; the second
    // write below replaces the file, and FEET comes out as Foot.
    MakeFile(coverage / "PRJ.ADF", "Projection    GEOGRAPHIC\nUnits         DD\nParameters\n");
    EXPECT_EQ(CoverageProjection::UnitName(dir.Path().string(), "world"), "Degree") << "looked up ignoring case";
    MakeFile(coverage / "PRJ.ADF", "Projection    STATEPLANE\nUnits         FEET\n");
    EXPECT_EQ(CoverageProjection::UnitName(dir.Path().string(), "world"), "Foot");
}

}  // namespace
}  // namespace ostrel
