/*
 * Checks how ShapeOutput turns an extent, a cell size and an optional register point into the
 * columns, rows, left edge and top edge of an output grid. Two parameterised tests share that
 * call: one compares all four results exactly, the other expects an EngineError that names the
 * output path and the value at fault. Some limits are tried from both sides, just inside in the
 * first table and just past in the second: the largest column and row counts, and the farthest
 * register point.
 */
#include "platform/engine/gridwarp/OutputShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridGeometry.h"

namespace vel {
namespace {

// Multiplied as doubles. The products are 2045952 columns and 2050048 rows, one less than the
// counts the refused cases quote.
constexpr double kMaxColumns = double{grid::kMaxTileColumns} * grid::kTileWidth;
constexpr double kMaxRows = double{grid::kMaxTileRows} * grid::kTileHeight;
// 0.75 x 2^52: the lattice of cell 1 through it is the integers, but the
// distance from it to the data is rounded to half a cell.
constexpr double kFarOrigin = 3377699720527872.0;

struct Shaped {
    const char* name;
    // The tables give left, bottom, right, top, in that order.
    OutputExtent extent;
    double cellSize;
    std::optional<RegisterPoint> point;
    OutputShape expected;
};
void PrintTo(const Shaped& c, std::ostream* os) { *os << c.name; }

class ShapesTheOutput : public ::testing::TestWithParam<Shaped> {};

TEST_P(ShapesTheOutput, AsExpected) {
    const Shaped& c = GetParam();
    const OutputShape shape = ShapeOutput("/o/grid", c.extent, c.cellSize, c.point);
    EXPECT_EQ(shape.columns, c.expected.columns);
    EXPECT_EQ(shape.rows, c.expected.rows);
    EXPECT_EQ(shape.left, c.expected.left);
    EXPECT_EQ(shape.top, c.expected.top);
}

// With a register point the edges move outward to lattice lines. For AnOffsetLattice the vertical
// lines are 7.5 + 30k: 100 moves down to 97.5 and 161 up to 187.5, three columns; likewise 200 to
// 261 becomes 197.5 to 287.5, three rows. A right edge 1.5e-8 past the line at 90 counts as on it,
// so no fourth column is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapesTheOutput,
    ::testing::Values(
        Shaped{"UnregisteredWidthsRoundUp", {0, 0, 61, 30}, 30, std::nullopt, {3, 1, 0, 30}},
        Shaped{"EdgesOnLatticeLinesTakeNoFurtherCell", {0, 0, 90, 60}, 30, RegisterPoint{0, 0}, {3, 2, 0, 60}},
        Shaped{"EdgesWithinTheToleranceOfALine", {1.5e-8, 1.5e-8, 90 + 1.5e-8, 60 - 1.5e-8}, 30, RegisterPoint{0, 0},
               {3, 2, 0, 60}},
        Shaped{"AnOffsetLattice", {100, 200, 161, 261}, 30, RegisterPoint{7.5, -12.5}, {3, 3, 97.5, 287.5}},
        Shaped{"APointExtentTakesOneCell", {5, 5, 5, 5}, 30, RegisterPoint{0, 0}, {1, 1, 0, 30}},
        // The rounded distance puts the first guess a cell off the lattice
        // line below 0.9: the grid would miss the data's left edge.
        Shaped{"AFarPointSettledOnTheLattice", {0.9, 0.9, 2.2, 2.2}, 1, RegisterPoint{kFarOrigin, kFarOrigin},
               {3, 3, 0, 3}},
        Shaped{"APointAtTheFarthestExactCount", {0, 0, 100, 100}, 1, RegisterPoint{0, 4503599627370400.0},
               {100, 100, 0, 100}},
        Shaped{"TheLargestGrid", {0, 0, kMaxColumns, kMaxRows}, 1, std::nullopt,
               {static_cast<int>(kMaxColumns), static_cast<int>(kMaxRows), 0, kMaxRows}}),
    [](const ::testing::TestParamInfo<Shaped>& c) { return c.param.name; });

struct Refused {
    const char* name;
    OutputExtent extent;
    double cellSize;
    std::optional<RegisterPoint> point;
    const char* says;  // the value at fault
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RefusesTheOutput : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusesTheOutput, NamingTheOutputAndTheValue) {
    const Refused& c = GetParam();
    try {
        ShapeOutput("/o/grid", c.extent, c.cellSize, c.point);
        ADD_FAILURE() << "not refused";
    } catch (const EngineError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("/o/grid"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// CellsTooSmallForTheCoordinates would need only about 100 columns, but neighbouring doubles near
// 1e12 lie about 1.2e-4 apart, more than the cell size of 1e-5, so cell edges would coincide.
// APointJustTooFar lies 2 past 2^52, while the accepted 4503599627370400 lies 96 short of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesTheOutput,
    ::testing::Values(
        Refused{"OneColumnTooMany", {0, 0, kMaxColumns + 1, 1}, 1, std::nullopt, "2045953 x 1 cells"},
        Refused{"OneRowTooMany", {0, 0, 1, kMaxRows + 1}, 1, RegisterPoint{0, 0}, "1 x 2050049 cells"},
        Refused{"CountsBeyondAnyInteger", {0, 0, 1000, 1000}, 1e-300, std::nullopt, "cell size 1e-300"},
        Refused{"ACellSizeNotANumber", {0, 0, 1, 1}, std::nan(""), std::nullopt, "cell size nan"},
        Refused{"AnExtentWithoutEnd", {0, 0, kInfinity, 1}, 1, std::nullopt, "inf"},
        Refused{"APointTooFarToCountCellsFrom", {0, 0, 100, 100}, 30, RegisterPoint{1e20, 0}, "1e+20"},
        Refused{"APointJustTooFar", {0, 0, 100, 100}, 1, RegisterPoint{0, 4503599627370498.0}, "4503599627370498"},
        Refused{"CellsTooSmallForTheCoordinates", {1e12, 0, 1e12 + 1e-3, 1}, 1e-5, std::nullopt, "cell size 1e-05"},
        Refused{"EdgesBeyondTheLargestNumber", {0, 0, 1, 1}, 1e306, std::nullopt, "cell size 1e+306"}),
    [](const ::testing::TestParamInfo<Refused>& c) { return c.param.name; });

}  // namespace
}  // namespace vel
