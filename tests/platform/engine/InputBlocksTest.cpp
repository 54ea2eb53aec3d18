// An input grid whose hdr.adf gives blocks larger than a block can hold is
// refused before any cell is read: GDAL allocates each block whole, and one
// such header made a run of the 3 x 1 sample take 2.2 GB.

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/gridwarp/InputBlocks.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/DatasetFixtures.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::SampleData;

// Writes a big-endian int32 into hdr.adf at offset.
void PatchHeader(const fs::path& grid, std::streamoff offset, std::int32_t value) {
    // Opening for both reading and writing keeps the rest of the header; std::ios::out alone would
    // empty the file first.
    std::fstream header(grid / "hdr.adf", std::ios::binary | std::ios::in | std::ios::out);
    header.seekp(offset);
    // The most significant byte goes first whatever the host's byte order: 2162692 is 0x00210004,
    // so the bytes written are 00 21 00 04.
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                           static_cast<char>(bits)};
    header.write(bytes, 4);
}

// Byte offsets into hdr.adf. Each patch covers four bytes, so the two fields are 296 to 299 and
// 304 to 307, and the bytes between them keep the sample's values.
constexpr std::streamoff kBlockWidthOffset = 296;
constexpr std::streamoff kBlockHeightOffset = 304;

class InputBlocksTest : public testing::EngineLineTest {
protected:
    // The 3 x 1 sample with blocks of width x height cells.
    fs::path SampleWithBlocks(const std::string& name, std::int32_t width, std::int32_t height) {
        const fs::path grid = dir_ / name;
        fs::copy(SampleData() / "grid_abc3x1" / "abc3x1", grid);
        // A sample kept read-only may give a read-only copy, which PatchHeader could not open for
        // writing. The add option leaves the other permission bits as they are.
        fs::permissions(grid / "hdr.adf", fs::perms::owner_write, fs::perm_options::add);
        PatchHeader(grid, kBlockWidthOffset, width);
        PatchHeader(grid, kBlockHeightOffset, height);
        return grid;
    }
};

// Lets unique_ptr release the dataset through GDALClose, also when an ASSERT leaves the test
// early.
struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};

TEST_F(InputBlocksTest, BlocksLargerThanABlockCanHoldAreRefused) {
    // The second and third cases sit on either side of the limit: 1 x 32767 is 32767 cells and
    // passes, 128 x 256 is 32768 and is refused. 65536 x 65536 is 2^32 cells, which wraps to 0 in
    // 32 bits, so a check that multiplied in that width would let it through.
    const struct {
        const char* name;
        std::int32_t width, height;
        bool refused;
    } cases[] = {
        {"the sample's own 256 x 4", 256, 4, false},
        {"the largest block, 1 x 32767", 1, 32767, false},
        {"one cell more, 128 x 256", 128, 256, true},
        {"the fuzzed 256 x 2162692", 256, 2162692, true},
        {"cells past 32 bits, 65536 x 65536", 65536, 65536, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path grid = SampleWithBlocks("g" + std::to_string(n++), c.width, c.height);
        const std::unique_ptr<GDALDataset, DatasetCloser> input(
            GDALDataset::Open(grid.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        ASSERT_TRUE(input) << c.name;
        int width = 0, height = 0;
        input->GetRasterBand(1)->GetBlockSize(&width, &height);
        // Proves that the patch reached the fields GDAL reads; without this, a wrong offset would
        // leave the sample's own block size under test.
        ASSERT_EQ(width, c.width) << c.name << ": GDAL takes the block size from the header as it is";
        ASSERT_EQ(height, c.height) << c.name;
        if (c.refused) {
            // Caught by hand instead of with EXPECT_THROW because the message matters too: it must
            // name the grid and give the block as width x height.
            try {
                CheckInputBlocks(*input, grid.string());
                ADD_FAILURE() << c.name << " passed";
            } catch (const EngineError& e) {
                const std::string said = e.what();
                EXPECT_NE(said.find(grid.string()), std::string::npos) << said;
                EXPECT_NE(said.find(std::to_string(c.width) + " x " + std::to_string(c.height)), std::string::npos)
                    << said;
            }
        } else {
            EXPECT_NO_THROW(CheckInputBlocks(*input, grid.string())) << c.name;
        }
    }
}

TEST_F(InputBlocksTest, ARunRefusesTheGridAndWritesNothing) {
    // 256 x 4096 is 1048576 cells, far past the 32767 that still pass.
    const fs::path grid = SampleWithBlocks("tall", 256, 4096);
    const std::string prj = Write("gda94.prj", "INPUT\nPROJECTION UTM\nZONE 55\nDATUM GDA94\nUNITS METERS\n"
                                               "YSHIFT 10000000\nPARAMETERS\nOUTPUT\nPROJECTION GEOGRAPHIC\n"
                                               "DATUM GDA94\nUNITS DD\nPARAMETERS\nEND\n");
    const fs::path output = dir_ / "out";
    EXPECT_NE(Run("Project Grid " + grid.string() + " " + output.string() + " " + prj), 0);
    EXPECT_NE(Lines().find("blocks of 256 x 4096 cells"), std::string::npos) << Lines();
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
}  // namespace vel
