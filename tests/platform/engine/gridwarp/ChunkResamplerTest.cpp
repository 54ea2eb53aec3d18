// The engine resamples GDAL's warp chunks itself. On the same warp, with the
// same chunks, every cell must equal what GDAL's own kernel gives, to the bit:
// for each cell type, method and scale (enlarged, equal, reduced by a factor
// GDAL snaps and by one it does not), with and without invalid cells.

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/base/GdalHandles.h"
#include "platform/engine/gridwarp/ChunkResampler.h"
#include "platform/engine/gridwarp/GridWarper.h"
#include "platform/engine/gridwarp/WarpChunkPlan.h"

namespace vel {
namespace {

// Synthetic grids held in memory are warped twice through GridWarper, once with the process-wide
// kernel variable set to gdal and once with it unset, and the raw cells of the two outputs are
// compared. Source fills a grid, Destination lays out an empty one in another projection, and Warp
// switches the variable, runs the warper and reads the result back. A last test compares chunk
// windows instead of cells: those GridWarper plans against those parsed from GDAL's debug
// messages. GDAL's drivers must be registered before a grid is made, which the fixture does.
constexpr int kColumns = 240;
constexpr int kRows = 200;
constexpr double kCell = 10;

struct CellTypeCase {
    GDALDataType type;
    double noData;
    double low, high;  // the values span the type's range, so resampling clamps and meets no data
};

// The order matters: the tests on non-finite cells and on planned chunks take entry 3 for the
// Float32 case. Its no-data value is the lowest finite float written as a double, so a stored cell
// widened to double compares equal to it.
const CellTypeCase kCellTypes[] = {
    {GDT_Byte, 255, 0, 255},
    {GDT_Int16, -32768, -32768, 32767},
    {GDT_Int32, -2147483647, -3e6, 3e6},
    {GDT_Float32, -3.4028234663852886e38, -500, 4000},
};

std::string Wkt(int epsg) {
    OGRSpatialReference system;
    system.importFromEPSG(epsg);
    char* text = nullptr;
    system.exportToWkt(&text);
    std::string wkt = text;
    // GDAL allocated the text, so it goes back through CPLFree, after the string has taken its
    // copy.
    CPLFree(text);
    return wkt;
}

DatasetPtr MemoryGrid(int columns, int rows, GDALDataType type, double noData, const double transform[6],
                      const std::string& wkt) {
    GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
    DatasetPtr grid(memory->Create("", columns, rows, 1, type, nullptr));
    // The cast only satisfies a parameter declared without const; the transform is read, not
    // changed.
    grid->SetGeoTransform(const_cast<double*>(transform));
    grid->SetProjection(wkt.c_str());
    grid->GetRasterBand(1)->SetNoDataValue(noData);
    return grid;
}

// A smooth surface with ripples and steps, its extremes at the type's range;
// with holes, a block and a diagonal of cells without data.
DatasetPtr Source(const CellTypeCase& cells, bool holes) {
    // Easting 500000 lies on the central meridian of UTM zone 13, one zone east of the output's.
    // The negative row step makes row 0 the northernmost.
    const double transform[6] = {500000, kCell, 0, 4500000, 0, -kCell};
    DatasetPtr grid = MemoryGrid(kColumns, kRows, cells.type, cells.noData, transform, Wkt(26913));
    std::vector<double> values(static_cast<std::size_t>(kColumns) * kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The ripple stays within 0.35 of the middle and the checkerboard of 17 by 11 cell
            // tiles adds or takes 0.15, so the sum spans 0 to 1. At row 0, column 0 the sine is 0
            // and the tile is even, giving 0.65; for Byte that is 165.75, stored as 166.
            const double wave = 0.5 + 0.35 * std::sin(column / 9.0) * std::cos(row / 13.0) +
                                0.15 * (((column / 17) + (row / 11)) % 2 == 0 ? 1 : -1);
            double value = cells.low + std::clamp(wave, 0.0, 1.0) * (cells.high - cells.low);
            if (cells.type != GDT_Float32) value = std::round(value);
            if (value == cells.noData) value += 1;
            // The block covers rows 61 to 89 and columns 101 to 139, wide enough for a whole
            // kernel footprint to find no valid cell. The modulo puts one hole in every 37
            // successive cells of a row, so footprints elsewhere are only partly valid.
            const bool hole = holes && ((row > 60 && row < 90 && column > 100 && column < 140) || (row + column) % 37 == 0);
            values[static_cast<std::size_t>(row) * kColumns + column] = hole ? cells.noData : value;
        }
    }
    // The buffer is double for every case, and RasterIO converts it to the band's type. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(grid->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, kColumns, kRows, values.data(), kColumns, kRows,
                                               GDT_Float64, 0, 0, nullptr),
              CE_None);
    return grid;
}

// The output in UTM zone 12, turned against the input, at cellFactor times
// the input's cell size.
DatasetPtr Destination(GDALDataset& source, const CellTypeCase& cells, double cellFactor) {
    const std::string wkt = Wkt(26912);
    // Without a destination dataset the transformer maps source pixels to georeferenced
    // coordinates in the target system, the form GDALSuggestedWarpOutput needs to propose an
    // extent and a cell size.
    void* transformer = GDALCreateGenImgProjTransformer(GDALDataset::ToHandle(&source), nullptr, nullptr,
                                                        wkt.c_str(), FALSE, 0, 0);
    double transform[6];
    int columns = 0, rows = 0;
    GDALSuggestedWarpOutput(GDALDataset::ToHandle(&source), GDALGenImgProjTransform, transformer, transform, &columns,
                            &rows);
    GDALDestroyGenImgProjTransformer(transformer);
    // The origin stays put while the cells change size, so the counts are divided by the same
    // factor. Rounding up keeps the far edges covered: 250 columns at factor 1.3 give 192.3, hence
    // 193.
    transform[1] *= cellFactor;
    transform[5] *= cellFactor;
    columns = static_cast<int>(std::ceil(columns / cellFactor));
    rows = static_cast<int>(std::ceil(rows / cellFactor));
    return MemoryGrid(columns, rows, cells.type, cells.noData, transform, wkt);
}

struct Warped {
    // Cells in the band's own type, row after row without padding, so that they can be compared
    // bit by bit.
    std::vector<GByte> cells;
    int resampledHere = 0;
};

// Runs one warp into a fresh destination, so two calls on the same source differ only in the
// kernel. The variable is set before the warper exists and cleared once it is gone, which leaves
// later warps unaffected.
Warped Warp(GDALDataset& source, const CellTypeCase& cells, double cellFactor, Resampling method, bool ours) {
    if (ours) {
        unsetenv(ChunkResampler::kKernelVariable);
    } else {
        setenv(ChunkResampler::kKernelVariable, "gdal", 1);
    }
    DatasetPtr destination = Destination(source, cells, cellFactor);
    Warped warped;
    {
        GridWarper warper(source, Wkt(26913), *destination, method, 4);
        WarpProgress progress;
        EXPECT_TRUE(warper.Warp(progress));
        // The count belongs to the warper, so it is taken before the block ends and destroys it.
        warped.resampledHere = warper.Resampler().ChunksResampled();
    }
    unsetenv(ChunkResampler::kKernelVariable);
    GDALRasterBand& band = *destination->GetRasterBand(1);
    const int size = GDALGetDataTypeSizeBytes(cells.type);
    warped.cells.resize(static_cast<std::size_t>(band.GetXSize()) * band.GetYSize() * size);
    // The buffer type equals the band type, so nothing is converted and the bits arrive as the
    // warp left them. Zero spacings mean tightly packed cells.
    EXPECT_EQ(band.RasterIO(GF_Read, 0, 0, band.GetXSize(), band.GetYSize(), warped.cells.data(), band.GetXSize(),
                            band.GetYSize(), cells.type, 0, 0, nullptr),
              CE_None);
    return warped;
}

// Widens each cell to double, which holds all four cell types exactly, so the comparison with the
// no-data value needs no tolerance. A NaN cell counts as data, since NaN is unequal to everything.
std::size_t CellsWithData(const std::vector<GByte>& bytes, const CellTypeCase& cells) {
    const int size = GDALGetDataTypeSizeBytes(cells.type);
    std::size_t count = 0;
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        double value = 0;
        GDALCopyWords(bytes.data() + at, cells.type, 0, &value, GDT_Float64, 0, 1);
        if (value != cells.noData) ++count;
    }
    return count;
}

const char* MethodName(Resampling method) {
    switch (method) {
        case Resampling::Nearest: return "Nearest";
        case Resampling::Bilinear: return "Bilinear";
        case Resampling::Cubic: return "Cubic";
    }
    return "";
}

class ChunkResamplerTest : public ::testing::Test {
protected:
    // Runs once before the first test; without it the lookup of the MEM driver would find nothing.
    static void SetUpTestSuite() { GDALAllRegister(); }
};

// Four cell types, with and without holes, three methods and four factors make 96 combinations,
// each warped twice from one shared source.
TEST_F(ChunkResamplerTest, EveryCellEqualsGdalsKernelToTheBit) {
    // 0.5 doubles the cells; 1.3 and 2 reduce them (2 by a factor GDAL snaps to).
    const double cellFactors[] = {0.5, 1.0, 1.3, 2.0};
    for (const CellTypeCase& cells : kCellTypes) {
        for (const bool holes : {false, true}) {
            DatasetPtr source = Source(cells, holes);
            for (const Resampling method : {Resampling::Nearest, Resampling::Bilinear, Resampling::Cubic}) {
                for (const double factor : cellFactors) {
                    SCOPED_TRACE(std::string(GDALGetDataTypeName(cells.type)) + ", " + MethodName(method) +
                                 ", cells x" + std::to_string(factor) + (holes ? ", with holes" : ""));
                    const Warped theirs = Warp(*source, cells, factor, method, false);
                    const Warped ours = Warp(*source, cells, factor, method, true);
                    // This and the next check prove that the switch worked. If both runs used the
                    // same kernel, the comparison below would pass without testing anything.
                    EXPECT_EQ(theirs.resampledHere, 0);
                    EXPECT_GT(ours.resampledHere, 0) << "every chunk was left to GDAL";
                    // Two outputs full of no data would also be equal, so at least an eighth of
                    // the cells must hold data. The byte count is divided by the cell size to get
                    // cells.
                    EXPECT_GT(CellsWithData(theirs.cells, cells), theirs.cells.size() / 8 /
                                                                      GDALGetDataTypeSizeBytes(cells.type));
                    // An ASSERT, because the loop indexes both buffers by the size of one.
                    ASSERT_EQ(ours.cells.size(), theirs.cells.size());
                    std::size_t different = 0;
                    const int size = GDALGetDataTypeSizeBytes(cells.type);
                    for (std::size_t at = 0; at < ours.cells.size(); at += size) {
                        // Comparing bytes also tells 0.0 from -0.0, which a comparison of floats
                        // would not. Differences are counted, so a broken kernel gives one failure
                        // per combination and not one per cell.
                        different += std::memcmp(&ours.cells[at], &theirs.cells[at], size) != 0 ? 1 : 0;
                    }
                    EXPECT_EQ(different, 0u) << "of " << ours.cells.size() / size << " cells";
                }
            }
        }
    }
}

// A float source whose cells hold NaN, +inf and -inf among valid and no-data
// cells: scattered, in a patch, and along a row and a column.
DatasetPtr SourceWithNonFiniteCells(bool noDataCells) {
    const CellTypeCase& cells = kCellTypes[3];
    DatasetPtr grid = Source(cells, noDataCells);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values(static_cast<std::size_t>(kColumns) * kRows);
    GDALRasterBand& band = *grid->GetRasterBand(1);
    EXPECT_EQ(band.RasterIO(GF_Read, 0, 0, kColumns, kRows, values.data(), kColumns, kRows, GDT_Float32, 0, 0, nullptr),
              CE_None);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            float& value = values[static_cast<std::size_t>(row) * kColumns + column];
            // Since 13 and 53 share no factor, each remainder turns up once in any 53 successive
            // columns. In row 0, column 0 gives 0 (NaN), column 17 gives 221 % 53 = 9 (+inf) and
            // column 35 gives 455 % 53 = 31 (-inf).
            const int scattered = (row * 7 + column * 13) % 53;
            if (scattered == 0 || (row >= 150 && row < 156 && column >= 20 && column < 30)) value = nan;
            if (scattered == 9 || column == 180) value = inf;
            // The last matching rule wins, so row 40 is -inf throughout, even where it crosses the
            // +inf column 180.
            if (scattered == 31 || row == 40) value = -inf;
        }
    }
    EXPECT_EQ(band.RasterIO(GF_Write, 0, 0, kColumns, kRows, values.data(), kColumns, kRows, GDT_Float32, 0, 0, nullptr),
              CE_None);
    return grid;
}

// Takes the bytes as floats, so it suits Float32 output only. Each cell is copied out because the
// buffer holds plain bytes.
std::size_t NotANumberCells(const std::vector<GByte>& bytes) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < bytes.size(); at += sizeof(float)) {
        float value = 0;
        std::memcpy(&value, &bytes[at], sizeof value);
        count += std::isnan(value) ? 1 : 0;
    }
    return count;
}

// NaN and infinite cells are valid cells to GDAL's kernel: they spread through
// the sums (an infinite cell of weight 0 makes a NaN), and the kernel's
// fallbacks meet them as GDAL's does.
TEST_F(ChunkResamplerTest, NotANumberAndInfiniteCellsResampleAsInGdalsKernel) {
    const CellTypeCase& cells = kCellTypes[3];
    const double cellFactors[] = {0.5, 1.0, 1.3, 2.0};
    for (const bool noDataCells : {false, true}) {
        DatasetPtr source = SourceWithNonFiniteCells(noDataCells);
        for (const Resampling method : {Resampling::Nearest, Resampling::Bilinear, Resampling::Cubic}) {
            for (const double factor : cellFactors) {
                SCOPED_TRACE(std::string(MethodName(method)) + ", cells x" + std::to_string(factor) +
                             (noDataCells ? ", with no-data cells" : ""));
                const Warped theirs = Warp(*source, cells, factor, method, false);
                const Warped ours = Warp(*source, cells, factor, method, true);
                EXPECT_GT(ours.resampledHere, 0) << "every chunk was left to GDAL";
                // Makes sure that NaN really reached the output; otherwise this test would show no
                // more than the one on finite cells.
                EXPECT_GT(NotANumberCells(theirs.cells), 0u);
                ASSERT_EQ(ours.cells.size(), theirs.cells.size());
                std::size_t different = 0, first = 0;
                for (std::size_t at = 0; at < ours.cells.size(); at += sizeof(float)) {
                    float a = 0, b = 0;
                    std::memcpy(&a, &ours.cells[at], sizeof a);
                    std::memcpy(&b, &theirs.cells[at], sizeof b);
                    // Which NaN a sum of several yields depends on the order the compiler adds them in.
                    const bool same = std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
                    // The count rises only for differing cells, and its old value is 0 only at the
                    // first. If cells 5 and 9 differ, first stays 5 and different ends at 2.
                    if (!same && different++ == 0) first = at / sizeof(float);
                }
                EXPECT_EQ(different, 0u) << "of " << ours.cells.size() / sizeof(float) << " cells, the first cell "
                                         << first;
            }
        }
    }
}

// The chunks GDAL's kernel reports warping, in its debug messages.
class KernelChunks {
public:
    // With CPL_DEBUG on, GDAL sends its debug messages to the error handler. The handler keeps a
    // pointer to this object, so the object must stay in place until the destructor puts the
    // previous handler back.
    KernelChunks() {
        CPLSetConfigOption("CPL_DEBUG", "ON");
        previous_ = CPLSetErrorHandlerEx(Note, this);
    }
    ~KernelChunks() {
        CPLSetErrorHandlerEx(previous_, nullptr);
        CPLSetConfigOption("CPL_DEBUG", nullptr);
    }
    std::vector<WarpChunk> Chunks() {
        std::lock_guard lock(mutex_);
        return chunks_;
    }

private:
    // GDAL calls this as a plain function, so the object comes back through the handler's user
    // data. Messages without the chunk pattern, errors included, are passed over.
    static void CPL_STDCALL Note(CPLErr, CPLErrorNum, const char* message) {
        auto* self = static_cast<KernelChunks*>(CPLGetErrorHandlerUserData());
        const char* at = std::strstr(message, "() Src=");
        WarpChunk c;
        // The match starts after the reporting function's name. All eight numbers must be read:
        // "() Src=0,0,1700x1400 Dst=0,0,1800x1500" gives a source window of 1700 by 1400 at the
        // origin, while a partial match is discarded with its half-filled chunk.
        if (at == nullptr || std::sscanf(at, "() Src=%d,%d,%dx%d Dst=%d,%d,%dx%d", &c.sourceLeft, &c.sourceTop,
                                         &c.sourceWidth, &c.sourceHeight, &c.left, &c.top, &c.width,
                                         &c.height) != 8) {
            return;
        }
        std::lock_guard lock(self->mutex_);
        self->chunks_.push_back(c);
    }

    CPLErrorHandler previous_;
    // Guards chunks_, as messages may come from GDAL's worker threads.
    std::mutex mutex_;
    std::vector<WarpChunk> chunks_;
};

// GDAL plans the chunks of a warp without its cells as it cuts them when it
// warps them, also for grids whose chunks just fit its working memory.
TEST_F(ChunkResamplerTest, ThePlannedChunksAreThoseGdalWarps) {
    const CellTypeCase& cells = kCellTypes[3];
    for (const double cellFactor : {1.0, 0.7}) {
        for (const int size : {3400, 4000, 4600}) {
            SCOPED_TRACE(std::to_string(size) + " cells wide, cells x" + std::to_string(cellFactor));
            // At size 4000 the cells are 0.6 wide and 0.5 high, and the integer division below
            // gives 3333 rows. The cells are never filled, since only the windows are compared.
            const double transform[6] = {500000, kCell * kColumns / size, 0, 4500000, 0, -kCell * kRows / size};
            DatasetPtr wide = MemoryGrid(size, size * kRows / kColumns, cells.type, cells.noData, transform, Wkt(26913));
            DatasetPtr destination = Destination(*wide, cells, cellFactor);
            GridWarper warper(*wide, Wkt(26913), *destination, Resampling::Bilinear, 4);
            std::vector<WarpChunk> planned;
            for (const WarpChunk& c : warper.PlannedChunks()) {
                // A chunk with an empty source window leaves the kernel nothing to warp, so no
                // message is expected for it.
                if (c.sourceWidth > 0 && c.sourceHeight > 0) {
                    planned.push_back(c);
                    planned.back().sourceExtraX = planned.back().sourceExtraY = 0;  // not in the messages
                }
            }
            // The messages come from GDAL's kernel, so it has to do this warp. The recorder starts
            // after the planning and so sees only the warp itself.
            setenv(ChunkResampler::kKernelVariable, "gdal", 1);
            KernelChunks warped;
            WarpProgress progress;
            EXPECT_TRUE(warper.Warp(progress));
            unsetenv(ChunkResampler::kKernelVariable);
            // With a single chunk the test would say nothing about where the cuts fall.
            EXPECT_GE(planned.size(), 2u);
            // Vectors compare element by element, so the order of the chunks must agree as well as
            // their windows.
            EXPECT_EQ(planned, warped.Chunks());
        }
    }
}

}  // namespace
}  // namespace vel
