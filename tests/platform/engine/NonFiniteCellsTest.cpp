// A float grid whose cells hold NaN and infinities among valid and no-data
// cells: projected, each cell is what gdalwarp makes of it on the same output
// grid (NaN where gdalwarp has NaN, no data where it has no data, the same
// value elsewhere), with the engine's kernel and with GDAL's.

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/gridwarp/ChunkResampler.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/RunCommand.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using testing::Number;

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

constexpr const char* kUtm13PrjAdf =
    "Projection    UTM\nZone          13\nDatum         NAD83\nSpheroid      GRS80\nUnits         METERS\n"
    "Zunits        NO\nParameters    \n";

// 120 x 120 cells of 30 m: a surface with NaN, +inf and -inf cells scattered,
// a patch of NaN and one of no data.
fs::path WriteNonFiniteGrid(const fs::path& folder) {
    const grid::GridSpec spec{120, 120, 30, 400000, 4500000, grid::CellType::Float};
    grid::GridWriter writer(folder, spec);
    writer.SetProjectionText(kUtm13PrjAdf);
    std::vector<float> row(static_cast<std::size_t>(spec.columns));
    for (int r = 0; r < spec.rows; ++r) {
        for (int c = 0; c < spec.columns; ++c) {
            float cell = 1000.0f + 50.0f * std::sin(r * 0.2f) * std::cos(c * 0.15f);
            const int scattered = (r * 7 + c * 13) % 37;
            if (scattered == 0 || (r >= 80 && r < 86 && c >= 10 && c < 16)) cell = std::nanf("");
            if (scattered == 5) cell = std::numeric_limits<float>::infinity();
            if (scattered == 11) cell = -std::numeric_limits<float>::infinity();
            if (r >= 20 && r < 30 && c >= 60 && c < 75) cell = grid::kFloatNoData;
            row[static_cast<std::size_t>(c)] = cell;
        }
        writer.WriteRows(1, row.data());
    }
    writer.Finish();
    return folder;
}

std::vector<float> Cells(GDALDataset& dataset) {
    const int w = dataset.GetRasterXSize(), h = dataset.GetRasterYSize();
    std::vector<float> cells(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(dataset.GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, cells.data(), w, h, GDT_Float32, 0, 0, nullptr),
              CE_None);
    return cells;
}

// NaN and NaN agree whatever their bits: which NaN a sum yields depends on
// the order its terms are added in.
bool Agree(float ours, float theirs) {
    return std::isnan(ours) ? std::isnan(theirs) : std::memcmp(&ours, &theirs, sizeof ours) == 0;
}

struct Kernel {
    const char* name;
    bool gdals;
};

class NonFiniteCellsTest : public testing::EngineLineTest {
protected:
    NonFiniteCellsTest() {
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        // Both transform every cell exactly: the interpolated transformation
        // depends on how each program cuts the output into chunks.
        setenv("VEL_WARP_ERROR_THRESHOLD", "0", 1);
    }
    ~NonFiniteCellsTest() override {
        unsetenv("VEL_WARP_ERROR_THRESHOLD");
        unsetenv(ChunkResampler::kKernelVariable);
    }
};

// 0.0002 degrees enlarge the cells on both axes (the 4 x 4 formulas); 0.0003
// reduce them from north to south (the widened filters, whose windows reach
// cells of weight 0).
TEST_F(NonFiniteCellsTest, NotANumberAndInfiniteCellsAreProjectedAsGdalwarpProjectsThem) {
    const fs::path input = WriteNonFiniteGrid(dir_ / "input");
    const std::string prj = Write("utm13.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                               "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    const struct {
        const char* method;
        const char* gdalwarpMethod;
    } methods[] = {{"NEAREST", "near"}, {"BILINEAR", "bilinear"}, {"CUBIC", "cubic"}};
    const Kernel kernels[] = {{"the engine's kernel", false}, {"GDAL's kernel", true}};
    int run = 0;
    for (const auto& m : methods) {
        for (const Kernel& kernel : kernels) {
            for (const char* cellSize : {"0.0002", "0.0003"}) {
                SCOPED_TRACE(std::string(m.method) + ", " + kernel.name + ", cells of " + cellSize);
                if (kernel.gdals) setenv(ChunkResampler::kKernelVariable, "gdal", 1);
                else unsetenv(ChunkResampler::kKernelVariable);
                const fs::path output = dir_ / ("out" + std::to_string(++run));
                ASSERT_EQ(Run("Project Grid " + input.string() + " " + output.string() + " " + prj + " " + m.method +
                              " " + cellSize + " -106 40"),
                          0)
                    << Lines();
                Dataset ours(GDALDataset::Open(output.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
                ASSERT_TRUE(ours);
                double t[6];
                ours->GetGeoTransform(t);
                const int w = ours->GetRasterXSize(), h = ours->GetRasterYSize();
                const fs::path reference = dir_ / ("ref" + std::to_string(run) + ".tif");
                const std::string command = "gdalwarp -q -et 0 -r " + std::string(m.gdalwarpMethod) + " -t_srs " +
                                            quarnet::testing::ShellQuote(ours->GetProjectionRef()) + " -te " +
                                            Number(t[0]) + " " + Number(t[3] + h * t[5]) + " " + Number(t[0] + w * t[1]) +
                                            " " + Number(t[3]) + " -ts " + std::to_string(w) + " " + std::to_string(h) +
                                            " " + input.string() + " " + reference.string() + " 2>&1";
                const auto warped = quarnet::testing::RunCommand(command);
                ASSERT_EQ(warped.status, 0) << command << "\n" << warped.output;
                Dataset theirs(GDALDataset::Open(reference.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
                ASSERT_TRUE(theirs);
                ASSERT_EQ(theirs->GetRasterBand(1)->GetNoDataValue(), ours->GetRasterBand(1)->GetNoDataValue());
                const std::vector<float> a = Cells(*ours), b = Cells(*theirs);
                std::size_t notANumber = 0, infinite = 0, noData = 0, different = 0, first = 0;
                const auto noDataValue = static_cast<float>(theirs->GetRasterBand(1)->GetNoDataValue());
                for (std::size_t i = 0; i < b.size(); ++i) {
                    notANumber += std::isnan(b[i]) ? 1 : 0;
                    infinite += std::isinf(b[i]) ? 1 : 0;
                    noData += b[i] == noDataValue ? 1 : 0;
                    if (!Agree(a[i], b[i]) && different++ == 0) first = i;
                }
                EXPECT_GT(notANumber, 0u);
                EXPECT_GT(infinite, 0u);
                EXPECT_GT(noData, 0u);
                EXPECT_EQ(different, 0u) << "of " << b.size() << " cells; the first at column " << first % w << ", row "
                                         << first / w << ": " << a[first] << " where gdalwarp has " << b[first];
            }
        }
    }
}

}  // namespace
}  // namespace vel
