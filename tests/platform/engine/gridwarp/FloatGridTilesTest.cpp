// A floating-point grid read straight from its tiles gives the cells GDAL
// reads, over tile and block edges; whatever GDAL would warn about or
// refuse makes the read fail, so that GDAL reads that window instead.

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/base/GdalHandles.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/gridwarp/FloatGridTiles.h"
#include "tests/platform/engine/GeneratedGrid.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 2500;  // two tiles across, the second partly filled
constexpr int kRows = 2300;     // two tiles down

// Whole blocks and single cells without data, among varied values.
bool WithoutData(int row, int column) {
    // The second term empties one cell in 101 along a row, seven columns further left on each next
    // row: row 0 has columns 0, 101 and 202, row 1 has 94 and 195.
    return (row >= 600 && row < 700 && column < 1300) || (row * 7 + column) % 101 == 0;
}

fs::path WriteGrid(const fs::path& folder, grid::CellType type) {
    return testing::WriteGeneratedGrid(
        folder, {kColumns, kRows, 10, 500000, 4500000, type},
        [](int row, int column) {
            return WithoutData(row, column) ? grid::kFloatNoData : std::sin(row * 0.01f) * 1000.0f + column * 0.25f;
        },
        [](int row, int column) { return WithoutData(row, column) ? grid::kIntegerNoData : row - column; });
}

// The reference for the tests: the buffer has the window's own width and height, so RasterIO
// copies cells without resampling them.
std::vector<float> GdalWindow(const fs::path& grid, int left, int top, int width, int height) {
    DatasetPtr dataset(GDALDataset::Open(grid.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    std::vector<float> cells(static_cast<std::size_t>(width) * height);
    EXPECT_EQ(dataset->GetRasterBand(1)->RasterIO(GF_Read, left, top, width, height, cells.data(), width, height,
                                                  GDT_Float32, 0, 0, nullptr),
              CE_None);
    return cells;
}

struct Window {
    const char* name;
    int left, top, width, height;
};

// In the last window, columns 0 to 1299 of row 650 fall in the empty patch; from 1300 on the row
// holds values again, but for the scattered empty cells.
const Window kWindows[] = {
    {"TheWholeGrid", 0, 0, kColumns, kRows},
    {"AcrossBothTileEdges", 1900, 1900, 400, 300},
    {"InsideOneBlock", 300, 41, 17, 2},
    {"TheLastPartialBlocks", 2400, 2290, 100, 10},
    {"ARowOfCellsWithoutData", 0, 650, kColumns, 1},
};

class FloatGridTilesTest : public ::testing::Test {
protected:
    // GDAL opens nothing until its drivers are registered; once for the whole suite is enough.
    static void SetUpTestSuite() { GDALAllRegister(); }
    quarnet::testing::TempDir dir_;
};

TEST_F(FloatGridTilesTest, WindowsHoldTheCellsGdalReads) {
    const fs::path grid = WriteGrid(dir_ / "surface", grid::CellType::Float);
    const auto tiles = FloatGridTiles::Open(grid, kColumns, kRows);
    ASSERT_TRUE(tiles);
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        // Cells at twice their size apart, as a buffer of GDAL's may space them.
        std::vector<float> ours(static_cast<std::size_t>(w.width) * w.height * 2);
        // The spacings are in bytes: 8 between cells is two floats, so cell i lands in ours[2 *
        // i]. In the window 17 cells wide, the second row starts at byte 136, which is float 34.
        ASSERT_TRUE(tiles->ReadWindow(w.left, w.top, w.width, w.height, ours.data(), 8, 8 * w.width));
        const std::vector<float> theirs = GdalWindow(grid, w.left, w.top, w.width, w.height);
        std::size_t different = 0;
        // Counted rather than expected one by one, since the whole grid has 5,750,000 cells. Cells
        // without data are compared like the others.
        for (std::size_t i = 0; i < theirs.size(); ++i) different += ours[2 * i] != theirs[i] ? 1 : 0;
        EXPECT_EQ(different, 0u) << "of " << theirs.size();
    }
}

TEST_F(FloatGridTilesTest, WhatGdalWarnsOfOrRefusesIsLeftToGdal) {
    EXPECT_FALSE(FloatGridTiles::Open(WriteGrid(dir_ / "integers", grid::CellType::Integer), kColumns, kRows))
        << "an integer grid";
    const struct Case {
        const char* name;
        void (*damage)(const fs::path& grid);
    } cases[] = {
        {"AMissingTile", [](const fs::path& grid) { fs::remove(grid / "w002000.adf"); }},
        {"ACutShortTile", [](const fs::path& grid) { fs::resize_file(grid / "w002000.adf", 5000); }},
        {"ABlockOfAnotherSize",
         [](const fs::path& grid) {
             // Opened for reading as well as writing, so that the file is not truncated: one byte
             // changes and the length stays.
             std::fstream file(grid / "w002000.adf", std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(100);
             file.put('\x01');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grid for each case, so that no damage carries over to the next.
        const fs::path grid = WriteGrid(dir_ / c.name, grid::CellType::Float);
        c.damage(grid);
        // Opening succeeds in spite of the damage; it shows only when a window needs the damaged
        // tile.
        const auto tiles = FloatGridTiles::Open(grid, kColumns, kRows);
        ASSERT_TRUE(tiles);
        std::vector<float> cells(100 * 100);
        EXPECT_TRUE(tiles->ReadWindow(0, 0, 100, 100, cells.data(), 4, 400)) << "the first tile is whole";
        // This window, up to row and column 2147, touches the damaged tile and stays inside the
        // grid, so its size is no reason to refuse it.
        EXPECT_FALSE(tiles->ReadWindow(2048, 2048, 100, 100, cells.data(), 4, 400));
    }
}

}  // namespace
}  // namespace vel
