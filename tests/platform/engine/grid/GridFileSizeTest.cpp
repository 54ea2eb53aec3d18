/*
 * Compares the size FloatGridBytes predicts with the bytes GridWriter puts on disk, for shapes on
 * and just past block and tile borders. Each case writes a constant float grid row by row,
 * finishes it and adds up the files of its folder. The prediction may never be too small, and may
 * be too large only by a bounded allowance for index entries.
 */
#include "platform/engine/grid/GridFileSize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

#include "platform/engine/grid/GridGeometry.h"
#include "platform/engine/grid/GridWriter.h"
#include "tests/support/TempDir.h"

namespace vel::grid {
namespace {

namespace fs = std::filesystem;

std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    // Counts the folder's direct entries only; it does not descend into subfolders.
    for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
    return bytes;
}

struct Shape {
    const char* name;
    int columns;
    int rows;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class FloatGridBytesOf : public ::testing::TestWithParam<Shape> {};

// The estimate is what the writer really writes, short of the index entries
// of the trailing empty blocks it leaves out.
TEST_P(FloatGridBytesOf, TheFilesTheWriterWrites) {
    quarnet::testing::TempDir dir;
    GridSpec spec;
    spec.columns = GetParam().columns;
    spec.rows = GetParam().rows;
    spec.cellSize = 10;
    spec.cellType = CellType::Float;
    const fs::path folder = dir / "g";
    {
        // The scope ends the writer's life before the folder is measured, so the sizes are final.
        GridWriter writer(folder, spec);
        const std::vector<float> row(static_cast<std::size_t>(spec.columns), 1.5f);
        for (int r = 0; r < spec.rows; ++r) writer.WriteRows(1, row.data());
        writer.Finish();
    }
    const std::uintmax_t written = FolderBytes(folder);
    // The leading 64-bit one makes both multiplications 64-bit.
    const std::uint64_t tiles = std::uint64_t{1} * TileCount(spec.columns, kTileWidth) * TileCount(spec.rows, kTileHeight);
    EXPECT_GE(FloatGridBytes(spec), written);
    // The allowance is 8 bytes per index entry, for one row of blocks in each tile.
    EXPECT_LE(FloatGridBytes(spec), written + tiles * 8 * kBlocksPerTileRow);
}

// One column or row past a border opens a further block or tile that is almost empty, where a
// wrong rounding would show.
INSTANTIATE_TEST_SUITE_P(Shapes, FloatGridBytesOf,
                         ::testing::Values(Shape{"OneCell", 1, 1}, Shape{"OneBlock", kBlockWidth, kBlockHeight},
                                           Shape{"PartBlocks", kBlockWidth + 1, kBlockHeight + 1},
                                           Shape{"TwoTileColumns", kTileWidth + 1, 3},
                                           Shape{"TwoTileRows", 3, kTileHeight + 1},
                                           Shape{"ThreeTileRows", 300, 2 * kTileHeight + 5}),
                         [](const ::testing::TestParamInfo<Shape>& c) { return c.param.name; });

}  // namespace
}  // namespace vel::grid
