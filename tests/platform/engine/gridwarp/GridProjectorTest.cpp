// What a projected grid keeps of its input beyond the cell values: the band
// type GDAL presents, its colour table and its value attribute table. Every
// output is read back with GDAL; cells are compared with gdalwarp's.

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/grid/GridWriter.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/CellComparison.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/GdalReadBack.h"
#include "tests/support/GdalwarpOnto.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShellCommandLine.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::CellComparison;
using quarnet::testing::CompareCells;
using quarnet::testing::CountCellsWithGdal;
using quarnet::testing::DifferenceText;
using quarnet::testing::GdalwarpOnto;
using quarnet::testing::ReadColourTableWithGdal;
using quarnet::testing::ReadValueTableWithGdal;
using quarnet::testing::SampleData;
using quarnet::testing::ShellCommandLine;
using quarnet::testing::TempDir;

// unique_ptr skips its deleter when it holds null, so a dataset that failed to open is never
// passed to GDALClose.
struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// A failure is recorded but null is still returned, because GoogleTest's ASSERT macros cannot be
// used in a function that returns a value. A caller has to check the result itself to stop its
// test.
Dataset Open(const fs::path& path) {
    Dataset dataset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    EXPECT_TRUE(dataset) << "GDAL cannot open " << path;
    return dataset;
}

// Float64 holds every Byte, Int16 and Int32 value exactly, so the cells can be compared with the
// band's no-data value by plain equality.
std::vector<double> Cells(GDALDataset& dataset) {
    const int w = dataset.GetRasterXSize(), h = dataset.GetRasterYSize();
    std::vector<double> cells(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(dataset.GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, cells.data(), w, h, GDT_Float64, 0, 0), CE_None);
    return cells;
}

// Against gdalwarp, both transform every cell exactly: the interpolated
// transformation depends on how each program cuts the output into chunks.
class ExactTransformation {
public:
    // The variable holds for the whole process, so the object must live until the last projection
    // it is meant for. The destructor removes it even when an ASSERT leaves the test early.
    ExactTransformation() { setenv("VEL_WARP_ERROR_THRESHOLD", "0", 1); }
    ~ExactTransformation() { unsetenv("VEL_WARP_ERROR_THRESHOLD"); }
};

// The same system as the INPUT half of UtmToGeographic, so a change to one needs the same change
// to the other.
constexpr const char* kUtm13PrjAdf =
    "Projection    UTM\nZone          13\nDatum         NAD83\nSpheroid      GRS80\nUnits         METERS\n"
    "Zunits        NO\nParameters    \n";

class GridProjectorTest : public testing::EngineLineTest {
protected:
    // With PAM off, GDAL neither reads nor writes .aux.xml files, so types, colours and tables
    // read back come from the grid's own files.
    GridProjectorTest() { CPLSetConfigOption("GDAL_PAM_ENABLED", "NO"); }

    std::string UtmToGeographic() {
        return Write("utm13.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                  "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    }
    // The INPUT half has a YSHIFT of 10000000, while the OUTPUT half of Gda94GeographicToUtm has
    // none: the two texts are not mirror images.
    std::string Gda94UtmToGeographic() {
        return Write("gda94.prj", "INPUT\nPROJECTION UTM\nZONE 55\nDATUM GDA94\nUNITS METERS\nYSHIFT 10000000\n"
                                  "PARAMETERS\nOUTPUT\nPROJECTION GEOGRAPHIC\nDATUM GDA94\nUNITS DD\nPARAMETERS\nEND\n");
    }
    std::string Gda94GeographicToUtm() {
        return Write("gda94utm.prj", "INPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM GDA94\nPARAMETERS\n"
                                     "OUTPUT\nPROJECTION UTM\nZONE 55\nUNITS METERS\nDATUM GDA94\nPARAMETERS\nEND\n");
    }
};

// ---------------------------------------------------------------- band type

// A 120 x 120 UTM grid of 6 x 6 squares of two values, with a patch of no-data:
// steps that Bilinear and Cubic resample, and that Cubic overshoots.
fs::path MakeSquares(const fs::path& folder, std::int32_t low, std::int32_t high) {
    const grid::GridSpec spec{120, 120, 30, 400000, 4500000, grid::CellType::Integer};
    grid::GridWriter writer(folder, spec);
    writer.SetProjectionText(kUtm13PrjAdf);
    std::vector<std::int32_t> row(spec.columns);
    for (int r = 0; r < spec.rows; ++r) {
        for (int c = 0; c < spec.columns; ++c) {
            // The patch is 12 x 12 cells and starts two cells into a square, so its edges cut
            // through squares of both values instead of following their borders.
            const bool empty = r >= 50 && r < 62 && c >= 50 && c < 62;
            // Integer division numbers the squares: row 0, column 5 gives 0 + 0 and is low, column
            // 6 gives 0 + 1 and is high, and row 6, column 6 gives 2 and is low again.
            row[static_cast<std::size_t>(c)] = empty ? grid::kIntegerNoData : ((r / 6 + c / 6) % 2 ? high : low);
        }
        writer.WriteRows(1, row.data());
    }
    // Finish comes before the folder is handed back, so that callers get a completed grid.
    writer.Finish();
    return folder;
}

// Runs each method on grids whose value range makes GDAL present them as Byte, Int16 or Int32,
// then checks the output twice: its own type and value range, and cell by cell against gdalwarp on
// the same output grid.
TEST_F(GridProjectorTest, IntegerGridsKeepTheirBandTypeAndAgreeWithGdalwarp) {
    const ExactTransformation exact;
    const struct Case {
        const char* name;
        std::int32_t low, high;
        const char* method;
        GDALDataType type;
        double lowest, highest;  // of valid cells of that type as a grid presents it
    } cases[] = {
        {"Byte, Nearest", 0, 250, "NEAREST", GDT_Byte, 0, 254},
        {"Byte, Bilinear", 0, 250, "BILINEAR", GDT_Byte, 0, 254},
        {"Byte, Cubic", 0, 250, "CUBIC", GDT_Byte, 0, 254},
        {"Int16, Nearest", -32000, 32000, "NEAREST", GDT_Int16, -32767, 32767},
        {"Int16, Bilinear", -32000, 32000, "BILINEAR", GDT_Int16, -32767, 32767},
        {"Int16, Cubic", -32000, 32000, "CUBIC", GDT_Int16, -32767, 32767},
        {"Int32, Cubic", -100000, 100000, "CUBIC", GDT_Int32, -2147483648.0, 2147483647.0},
    };
    const std::string prj = UtmToGeographic();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array numbers the case, giving in0, in1 and so on. It
        // works only while c is a reference into cases, not a copy.
        const fs::path input = MakeSquares(dir_ / ("in" + std::to_string(&c - cases)), c.low, c.high);
        // The type follows from the values, not from anything MakeSquares asks for: 0 to 250 fits
        // Byte, 32000 either way needs Int16 and 100000 needs Int32. Unless the input has that
        // type, the check of the output proves nothing.
        ASSERT_EQ(Open(input)->GetRasterBand(1)->GetRasterDataType(), c.type) << "the input as GDAL presents it";
        const fs::path output = dir_ / ("out" + std::to_string(&c - cases));
        ASSERT_EQ(Run("Project Grid " + input.string() + " " + output.string() + " " + prj + " " + c.method +
                      " 0.0003 -106 40"),
                  0)
            << Lines();
        const Dataset ours = Open(output);
        ASSERT_TRUE(ours);
        GDALRasterBand& band = *ours->GetRasterBand(1);
        EXPECT_EQ(band.GetRasterDataType(), c.type) << GDALGetDataTypeName(band.GetRasterDataType());
        const double noData = band.GetNoDataValue();
        const std::vector<double> cells = Cells(*ours);
        // Starting from the opposite infinities lets the first valid cell set both bounds,
        // whatever its sign.
        double lowest = INFINITY, highest = -INFINITY;
        for (double cell : cells) {
            if (cell == noData) continue;
            lowest = std::min(lowest, cell);
            highest = std::max(highest, cell);
        }
        EXPECT_GE(lowest, c.lowest);
        EXPECT_LE(highest, c.highest);

        const fs::path reference = dir_ / ("ref" + std::to_string(&c - cases) + ".tif");
        // Its output type and no-data taken from the input, as gdalwarp does by itself.
        const std::string command = ShellCommandLine(
            GdalwarpOnto(quarnet::testing::ReadOutputGrid(output), c.method, {"-et", "0"}, input, reference));
        ASSERT_EQ(quarnet::testing::RunCommand(command).status, 0) << command;
        const Dataset theirs = Open(reference);
        ASSERT_TRUE(theirs);
        ASSERT_EQ(theirs->GetRasterXSize(), ours->GetRasterXSize());
        ASSERT_EQ(theirs->GetRasterYSize(), ours->GetRasterYSize());
        EXPECT_EQ(theirs->GetRasterBand(1)->GetRasterDataType(), c.type);
        EXPECT_EQ(theirs->GetRasterBand(1)->GetNoDataValue(), noData) << "both mark empty cells alike";
        const bool nearest = std::string(c.method) == "NEAREST";
        // Near the edges of the data only Nearest takes whole kernels.
        const CellComparison compared = CompareCells(output, reference, {.margin = nearest ? 0 : 3, .absolute = 1});
        // Guards against a comparison that passes because it covered hardly any cells.
        EXPECT_GT(compared.compared, static_cast<std::int64_t>(cells.size() / 2));
        EXPECT_EQ(compared.beyondTolerance, 0) << compared.Differing() << " differ, of " << compared.compared;
        // Nearest copies input values without arithmetic, so the tolerance of 1 that allows for
        // rounding in the other methods is not granted here.
        if (nearest) EXPECT_EQ(compared.Differing(), 0);
        // Steps between 0 and 250 overshoot past both ends of Byte's valid range, so the extremes
        // must be exactly 0 and 254; for Int16 they are -32767 and 32767. Int32 is left out
        // because steps of 100000 come nowhere near its limits.
        if (std::string(c.method) == "CUBIC" && c.type != GDT_Int32) {
            EXPECT_EQ(highest, c.highest) << "Cubic overshoots the steps and is clamped";
            EXPECT_EQ(lowest, c.lowest) << "and below them";
        }
    }
}

// ---------------------------------------------------------------- grids of several warp chunks

constexpr const char* kAlbersPrjAdf =
    "Projection    ALBERS\nDatum         NAD83\nSpheroid      GRS80\nUnits         METERS\nZunits        NO\n"
    "Xshift        0.0\nYshift        0.0\nParameters    \n  29 30  0.0\n  45 30  0.0\n -96  0  0.0\n  23  0  0.0\n"
    "0.0\n0.0\n";

// A smooth float surface of size x size cells of 30 m, its upper-left corner at
// left, top. Its waves cross zero, where a float step is small: a source
// coordinate a rounding off changes cells there that it leaves alone elsewhere.
fs::path MakeSurface(const fs::path& folder, const char* prjAdf, int size, double left, double top) {
    const grid::GridSpec spec{size, size, 30, left, top, grid::CellType::Float};
    grid::GridWriter writer(folder, spec);
    writer.SetProjectionText(prjAdf);
    std::vector<float> cosines(static_cast<std::size_t>(size)), row(cosines.size());
    // Each cell is the product of a row wave and a column wave, so the cosines are worked out once
    // per column and the sine once per row, not both for each of 9 million cells.
    for (std::size_t c = 0; c < cosines.size(); ++c) cosines[c] = std::cos(static_cast<float>(c) * 0.04f);
    for (int r = 0; r < size; ++r) {
        // Values stay within 50 either side of zero. Row 0 is zero throughout, and a full wave
        // takes about 126 rows down and 157 columns across.
        const float wave = 50.0f * std::sin(r * 0.05f);
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = wave * cosines[c];
        writer.WriteRows(1, row.data());
    }
    writer.Finish();
    return folder;
}

// How many chunks gdalwarp warped, from its debug lines (-multi names each one).
std::size_t WarpedChunks(const std::string& debugOutput) {
    std::size_t chunks = 0;
    // The search resumes one character after the last match, so the same line is not counted
    // twice.
    for (std::size_t at = debugOutput.find("Start chunk "); at != std::string::npos;
         at = debugOutput.find("Start chunk ", at + 1)) {
        ++chunks;
    }
    return chunks;
}

// The whole grid is one warp, cut into the chunks gdalwarp cuts it into: every
// chunk resamples at the scale gdalwarp's does, so every cell agrees to the
// bit, the edges of the data too, and with the interpolated transformation.
TEST_F(GridProjectorTest, GridsOfSeveralWarpChunksAgreeWithGdalwarpCellForCell) {
    const std::string toGeographic = UtmToGeographic();
    // The INPUT parameters repeat those in kAlbersPrjAdf: standard parallels 29 30 and 45 30,
    // central meridian -96, origin latitude 23. They have to stay equal, or the command and the
    // grid would describe different systems.
    const std::string albersToUtm = Write("albers.prj",
                                          "INPUT\nPROJECTION ALBERS\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                          "29 30 0\n45 30 0\n-96 0 0\n23 0 0\n0\n0\n"
                                          "OUTPUT\nPROJECTION UTM\nZONE 12\nUNITS METERS\nDATUM NAD83\nPARAMETERS\nEND\n");
    // 3000 x 3000 Float32 cells take 36 MB, enough for gdalwarp to split the work; a smaller size
    // could fit in one chunk and fail the check on WarpedChunks.
    const fs::path utm = MakeSurface(dir_ / "utm", kUtm13PrjAdf, 3000, 400000, 4500000);
    // Near 110 degrees west, where the Albers grid lies turned against UTM's.
    const fs::path albers = MakeSurface(dir_ / "albers", kAlbersPrjAdf, 3000, -1225000, 2019000);
    // Holds references to the paths and projection files above, which therefore have to outlive
    // the array.
    const struct Case {
        const char* name;
        const fs::path& input;
        const std::string& prj;
        const char* method;
    } cases[] = {
        {"UTM to geographic, Nearest", utm, toGeographic, "NEAREST"},
        {"UTM to geographic, Bilinear", utm, toGeographic, "BILINEAR"},
        {"UTM to geographic, Cubic", utm, toGeographic, "CUBIC"},
        {"Albers to UTM, Nearest", albers, albersToUtm, "NEAREST"},
        {"Albers to UTM, Bilinear", albers, albersToUtm, "BILINEAR"},
        {"Albers to UTM, Cubic", albers, albersToUtm, "CUBIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto index = std::to_string(&c - cases);
        const fs::path output = dir_ / ("out" + index);
        ASSERT_EQ(Run("Project Grid " + c.input.string() + " " + output.string() + " " + c.prj + " " + c.method), 0)
            << Lines();
        const Dataset ours = Open(output);
        ASSERT_TRUE(ours);
        const fs::path reference = dir_ / ("ref" + index + ".tif");
        // No -et here and no ExactTransformation, so both programs use their interpolated
        // transformation. GDAL writes debug lines to standard error; 2>&1 brings them into the
        // output that WarpedChunks searches.
        const std::string command =
            ShellCommandLine(GdalwarpOnto(quarnet::testing::ReadOutputGrid(output), c.method,
                                          {"--debug", "on", "-multi", "-wo", "NUM_THREADS=ALL_CPUS"}, c.input,
                                          reference)) +
            " 2>&1";
        const auto warped = quarnet::testing::RunCommand(command);
        ASSERT_EQ(warped.status, 0) << command << "\n" << warped.output;
        // With a single chunk the cells could agree without the cutting into chunks having been
        // tested at all.
        EXPECT_GE(WarpedChunks(warped.output), 2u) << "the grid fits in one chunk";
        const Dataset theirs = Open(reference);
        ASSERT_TRUE(theirs);
        // Compared as Float32, the type of the cells, so that digits beyond float precision in
        // either file's no-data value do not matter.
        const float noData = static_cast<float>(ours->GetRasterBand(1)->GetNoDataValue());
        ASSERT_EQ(static_cast<float>(theirs->GetRasterBand(1)->GetNoDataValue()), noData);
        const CellComparison compared = CompareCells(output, reference);
        // Two grids that are mostly empty would agree too, so more than half of the compared cells
        // must hold data in at least one of them.
        EXPECT_GT(compared.validInEither, compared.compared / 2);
        EXPECT_EQ(compared.Differing(), 0) << DifferenceText(compared);
        // Each pair of rasters holds millions of cells, so they are deleted before the next case
        // instead of piling up in the temporary folder.
        fs::remove_all(output);
        fs::remove(reference);
    }
}

// ---------------------------------------------------------------- colour table

TEST_F(GridProjectorTest, TheColourTableIsKept) {
    const struct {
        const char* sample;
        const char* method;
    } cases[] = {
        {"grid_abc3x1/abc3x1", "NEAREST"},
        {"grid_abc3x1/abc3x1", "CUBIC"},
        {"grid_abc3x1_uppercase/ABC3X1UC", "NEAREST"},  // its .CLR lies beside the grid folder
    };
    const std::string prj = Gda94UtmToGeographic();
    int coloured = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + ", " + c.method);
        const fs::path input = SampleData() / c.sample;
        const fs::path output = dir_ / ("coloured" + std::to_string(++coloured));
        ASSERT_EQ(Run("Project Grid " + input.string() + " " + output.string() + " " + prj + " " + c.method), 0)
            << Lines();
        const auto original = ReadColourTableWithGdal(input);
        // Asserted first, because two missing tables would also compare equal.
        ASSERT_EQ(original.size(), 256u);
        EXPECT_EQ(ReadColourTableWithGdal(output), original);
        // The file lies inside the grid folder and takes the output's name, as in
        // coloured1/coloured1.clr, even when the input's own file lay beside its folder.
        EXPECT_TRUE(fs::exists(output / (output.filename().string() + ".clr")));
        EXPECT_NE(Lines().find("colour map of 256 entries was kept"), std::string::npos) << Lines();
    }
}

// ---------------------------------------------------------------- value attribute table

TEST_F(GridProjectorTest, NearestRecountsTheValueTableAndInterpolationDropsIt) {
    const fs::path sample = SampleData() / "grid_teststa" / "teststa";
    const std::string prj = Gda94GeographicToUtm();
    fs::create_directory(dir_ / "ws");
    const struct {
        const char* name;
        const char* output;
        const char* method;
        bool table;
        const char* says;
    } cases[] = {
        {"Nearest", "near", "NEAREST", true, "a value attribute table of 3 values was written"},
        {"Bilinear", "bilin", "BILINEAR", false, "no value attribute table was written: BILINEAR"},
        // The name of a removed grid whose tables are still registered.
        {"Nearest again, then removed", "again", "NEAREST", true, "value attribute table of 3 values"},
        {"Cubic over the removed grid's name", "again", "CUBIC", false, "no value attribute table was written: CUBIC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = dir_ / "ws" / c.output;
        // Deletes only the grid's folder, so what the workspace has registered under that name
        // remains. For a name not yet used this does nothing and raises no error.
        fs::remove_all(output);
        ASSERT_EQ(Run("Project Grid " + sample.string() + " " + output.string() + " " + prj + " " + c.method), 0)
            << Lines();
        EXPECT_NE(Lines().find(c.says), std::string::npos) << Lines();
        // Dropping the table is reported as plain information; a warning would fail the case.
        EXPECT_EQ(Lines().find(kWarningPrefix), std::string::npos) << Lines();
        if (c.table) {
            // The expected table is counted afresh from the output's cells, not taken from the
            // sample, because projecting changes how many cells each value has.
            const quarnet::testing::ValueCounts counted = CountCellsWithGdal(output);
            EXPECT_EQ(counted.size(), 3u);
            EXPECT_EQ(ReadValueTableWithGdal(output), counted);
        } else {
            // nullopt means that no table is found at all. For the reused name it also shows that
            // the old registration does not surface as a table of the new grid.
            EXPECT_EQ(ReadValueTableWithGdal(output), std::nullopt);
            EXPECT_FALSE(fs::exists(output / "vat.adf"));
        }
    }
}

// Into the sample's own workspace: its tables stay as they were.
TEST_F(GridProjectorTest, TablesJoinAnExistingWorkspace) {
    fs::copy(SampleData() / "grid_teststa", dir_ / "ws", fs::copy_options::recursive);
    // Copies keep the permissions of their source, which may be read-only, while the run has to
    // change the workspace. The iterator does not yield the top folder itself, so that one is made
    // writable separately below.
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "ws")) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::permissions(dir_ / "ws", fs::perms::owner_write, fs::perm_options::add);
    const fs::path sample = dir_ / "ws" / "teststa";
    // Read before the run and required to exist, so that the last check compares a real table with
    // itself and not two absent ones.
    const auto before = ReadValueTableWithGdal(sample);
    ASSERT_TRUE(before);
    const fs::path output = dir_ / "ws" / "teststa_utm";
    // No method is named here, and a value table is still expected of the output.
    ASSERT_EQ(Run("Project Grid " + sample.string() + " " + output.string() + " " + Gda94GeographicToUtm()), 0) << Lines();
    EXPECT_EQ(ReadValueTableWithGdal(output), CountCellsWithGdal(output));
    EXPECT_EQ(ReadValueTableWithGdal(sample), before);
}

TEST_F(GridProjectorTest, AFailedRegistrationIsAWarningAndLeavesTheGrid) {
    fs::create_directory(dir_ / "ws");
    // A file and a folder cannot share a name, so the info folder cannot be created. The temporary
    // stream closes at the end of this statement, before the run begins.
    std::ofstream(dir_ / "ws" / "info") << "a file where the info folder belongs";
    const fs::path output = dir_ / "ws" / "out";
    // The exit status must still be 0: losing the tables does not fail the command, and the
    // warning checked below is the only sign of it.
    ASSERT_EQ(Run("Project Grid " + (SampleData() / "grid_teststa" / "teststa").string() + " " + output.string() + " " +
                  Gda94GeographicToUtm()),
              0)
        << Lines();
    EXPECT_NE(Lines().find(std::string(kWarningPrefix) + "Project: the tables of " + output.string() +
                           " were not registered"),
              std::string::npos)
        << Lines();
    EXPECT_EQ(Open(output)->GetRasterBand(1)->GetRasterDataType(), GDT_Byte);
    // Handlers form a stack, so the push needs its pop. The check between them is an EXPECT, which
    // does not return early and so cannot leave the quiet handler in place for later tests.
    CPLPushErrorHandler(CPLQuietErrorHandler);  // GDAL says it finds no arc.dir
    EXPECT_EQ(ReadValueTableWithGdal(output), std::nullopt);
    CPLPopErrorHandler();
}

}  // namespace
}  // namespace vel
