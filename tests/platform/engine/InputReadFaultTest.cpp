// An input grid that GDAL opens but cannot read in full fails the request with
// GDAL's reason, whichever thread of the warp met the fault, and leaves no
// output behind. Each case damages a generated grid of two tiles, before the
// run or after GDAL has opened it (while the engine asks for the room of its
// output, just before the cells are read).

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/gridwarp/GridProjector.h"
#include "platform/engine/gridwarp/GridRequest.h"
#include "platform/engine/process/FreeSpace.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/platform/engine/GeneratedGrid.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// 2100 x 40 cells: a full tile of 2048 columns and a second tile beside it.
constexpr int kColumns = 2100;
constexpr int kRows = 40;

fs::path MakeTwoTileGrid(const fs::path& folder, grid::CellType type) {
    return testing::WriteGeneratedGrid(
        folder, {kColumns, kRows, 30, 400000, 4500000, type},
        [](int row, int column) { return static_cast<float>(row) + column * 0.01f; },
        [](int row, int column) { return (row + column) % 100; });
}

using Damage = std::function<void(const fs::path& grid)>;

// The lambda keeps the pointer, not a copy of the name, so callers pass string literals, which
// outlive it. A name that matches no file damages nothing, because fs::remove then just returns
// false; the case would show up as a request that did not fail.
Damage Remove(const char* file) {
    return [file](const fs::path& grid) { fs::remove(grid / file); };
}

// resize_file throws when the file is missing and lengthens a file that is shorter than the given
// size, so bytes has to be below the real size for this to be a cut.
Damage CutShort(const char* file, std::uintmax_t bytes) {
    return [file, bytes](const fs::path& grid) { fs::resize_file(grid / file, bytes); };
}

// On POSIX systems a handle already open goes on reading a deleted file, so after the opening this
// bites only on files GDAL opens later. The case that uses it expects a failure to open.
Damage RemoveTheGrid() {
    return [](const fs::path& grid) { fs::remove_all(grid); };
}

void PutInt32(std::fstream& file, std::streamoff offset, std::uint32_t value) {
    // The most significant byte goes first, whatever the machine's own byte order: 4096, which is
    // 0x1000, becomes 00 00 10 00. Each cast keeps the low eight bits of the shifted value.
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    file.seekp(offset);
    file.write(bytes, 4);
}

// hdr.adf holds the cell type at offset 16 and the block width at 296.
Damage CorruptHeader(std::optional<std::uint32_t> cellType, std::optional<std::uint32_t> blockWidth) {
    return [=](const fs::path& grid) {
        // Opening for both reading and writing keeps the rest of the header; out alone would empty
        // the file first.
        std::fstream header(grid / "hdr.adf", std::ios::in | std::ios::out | std::ios::binary);
        if (cellType) PutInt32(header, 16, *cellType);
        if (blockWidth) PutInt32(header, 296, *blockWidth);
    };
}

// Runs a damage when the engine asks for room, after it has opened the input.
class DamagingFreeSpace : public FreeSpace {
public:
    DamagingFreeSpace(Damage damage, fs::path grid) : damage_(std::move(damage)), grid_(std::move(grid)) {}
    std::optional<std::uint64_t> AvailableBytes(const fs::path&) const override {
        // An empty function stands for no damage and has to be tested for, since calling it would
        // throw std::bad_function_call. The path the engine asks about is ignored; the damage goes
        // to the input grid given at construction.
        if (damage_) damage_(grid_);
        // Set after the damage, so true also proves that the damage ran without throwing.
        asked = true;
        return std::nullopt;
    }
    mutable bool asked = false;

private:
    Damage damage_;
    fs::path grid_;
};

class InputReadFaultTest : public testing::EngineLineTest {
protected:
    std::string UtmToGeographic() {
        return Write("togeo.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                  "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    }
    GridRequest Request(const fs::path& input, const fs::path& output) {
        return GridRequest::FromWords({"GRID", input.string(), output.string(), UtmToGeographic(), "BILINEAR"});
    }
    // The folder of the output must exist, or directory_iterator throws. The siblings are searched
    // too, because work left under a .partial- name would escape the first check.
    void ExpectNothingLeftOf(const fs::path& output) {
        EXPECT_FALSE(fs::exists(output)) << output;
        for (const auto& entry : fs::directory_iterator(output.parent_path())) {
            EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
        }
    }
};

// The easternmost column of the output that GDAL reads a valid cell in.
int LastValidColumn(const fs::path& grid) {
    GDALDataset* dataset = GDALDataset::Open(grid.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    if (dataset == nullptr) {
        ADD_FAILURE() << "GDAL cannot open " << grid;
        return -1;
    }
    GDALRasterBand* band = dataset->GetRasterBand(1);
    const int w = band->GetXSize(), h = band->GetYSize();
    std::vector<double> cells(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(band->RasterIO(GF_Read, 0, 0, w, h, cells.data(), w, h, GDT_Float64, 0, 0), CE_None);
    const double noData = band->GetNoDataValue();
    int last = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells come row after row, so the remainder is the column: with 2100 columns, cell 4199
        // is in column 2099. The result stays -1 when every cell is no data.
        if (cells[i] != noData) last = std::max(last, static_cast<int>(i % w));
    }
    GDALClose(dataset);
    return last;
}

// The control for the cases below: the same kind of grid and the same FreeSpace class, without
// damage. The bar for the last valid column is 2098, beyond the 2048 columns the first tile holds.
TEST_F(InputReadFaultTest, TheUndamagedGridIsProjectedWhole) {
    const fs::path input = MakeTwoTileGrid(dir_ / "grid", grid::CellType::Float);
    const fs::path output = dir_ / "out";
    GridProjector::Project(Request(input, output), messages_, DamagingFreeSpace(nullptr, input));
    EXPECT_EQ(Lines().find("Warning"), std::string::npos) << Lines();
    EXPECT_GE(LastValidColumn(output), kColumns - 2) << "the second tile reaches the output";
}

TEST_F(InputReadFaultTest, AGridThatCannotBeReadInFullFailsWithGdalsReason) {
    enum class When { BeforeTheRun, AfterItIsOpened };
    // Neither file name in the first two cases contains the other, so each reason fits its own
    // case. With both header fields spoilt the message must name the cell type, so that check has
    // to speak before GDAL complains of the block width.
    const struct Case {
        const char* name;
        grid::CellType cells;
        When when;
        Damage damage;
        const char* reason;  // what GDAL or the header check says
    } cases[] = {
        {"TheIndexOfTheSecondTileIsMissing", grid::CellType::Float, When::BeforeTheRun, Remove("w002001x.adf"),
         "w002001x.adf"},
        {"TheDataOfTheSecondTileIsMissing", grid::CellType::Float, When::BeforeTheRun, Remove("w002001.adf"),
         "w002001.adf"},
        {"ATileIsCutShort", grid::CellType::Float, When::BeforeTheRun, CutShort("w002001.adf", 100),
         "IReadBlock failed"},
        {"TheGridIsRemovedAfterItIsOpened", grid::CellType::Float, When::AfterItIsOpened, RemoveTheGrid(),
         "Failed to open grid file"},
        {"ATileIsCutShortAfterItIsOpened", grid::CellType::Float, When::AfterItIsOpened, CutShort("w001001.adf", 100),
         "IReadBlock failed"},
        {"TheHeaderHasBlocks4096Wide", grid::CellType::Float, When::BeforeTheRun, CorruptHeader(std::nullopt, 4096),
         "Block too small"},
        {"TheHeaderHasCellType9", grid::CellType::Integer, When::BeforeTheRun, CorruptHeader(9, std::nullopt),
         "its cell type is 9"},
        {"TheHeaderHasBoth", grid::CellType::Float, When::BeforeTheRun, CorruptHeader(9, 65536),
         "its cell type is 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        fs::create_directories(folder);
        const fs::path input = MakeTwoTileGrid(folder / "grid", c.cells);
        const fs::path output = folder / "out";
        if (c.when == When::BeforeTheRun) c.damage(input);
        // Damage done before the run is not repeated here: those cases get an empty function.
        const DamagingFreeSpace room(c.when == When::AfterItIsOpened ? c.damage : nullptr, input);
        // Stays empty when nothing is thrown, which the prefix check below reports as a request
        // that did not fail. An exception of another type is not caught and ends the test.
        std::string message;
        try {
            GridProjector::Project(Request(input, output), messages_, room);
        } catch (const EngineError& e) {
            message = e.what();
        }
        if (c.when == When::AfterItIsOpened) {
            EXPECT_TRUE(room.asked) << "the run stopped before the damage was done";
        }
        EXPECT_EQ(message.rfind("Project: ", 0), 0u) << "the request did not fail: " << Lines();
        EXPECT_NE(message.find(input.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        ExpectNothingLeftOf(output);
        // The projector is called directly and messages_ is shared by the cases; emptying it keeps
        // one case's lines out of the next one's failure text.
        messages_.RemoveAll();
    }
}

}  // namespace
}  // namespace vel
