/*
 * Drives the engine with command lines and checks return codes, messages, variables and the grids
 * written. Run clears the message list before it hands a line to the engine, so Lines() speaks of
 * the last line alone and has to be read before the next Run. Projection tests write a projection
 * file, run a Project Grid line, then read the output back through GDAL to compare its cells or
 * corner with the source grid, with gdalwarp or with a second run. The kill and free-space tests
 * also use a forked child, GridProjector called directly, and the vel program in a mount
 * namespace.
 */
#include <gtest/gtest.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "common/FileNameLookup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/GdalHandles.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/gridwarp/GridProjector.h"
#include "platform/engine/gridwarp/GridRequest.h"
#include "platform/engine/process/FreeSpace.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/CellComparison.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/GdalwarpOnto.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShellCommandLine.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::CellComparison;
using quarnet::testing::CompareCells;
using quarnet::testing::DifferenceText;
using quarnet::testing::GdalwarpOnto;
using quarnet::testing::OutputGrid;
using quarnet::testing::ReadOutputGrid;
using quarnet::testing::SampleData;
using quarnet::testing::ShellCommandLine;
using quarnet::testing::TempDir;

// The pointer is empty when GDAL cannot open the path, so callers test it before use. The drivers
// must be registered by then, which the fixture's base constructor does.
DatasetPtr OpenGrid(const fs::path& path) {
    return DatasetPtr(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
}

using testing::Number;

class EngineTest : public testing::EngineLineTest {
protected:
    // The lookup ignores case because a sample may carry its prj.adf in capitals. When no entry is
    // found the plain name is tried, the stream fails to open and the result is an empty string.
    static std::string OwnSection(const fs::path& grid) {
        std::ifstream prj(quarnet::FindEntryIgnoringCase(grid, "prj.adf").value_or(grid / "prj.adf"));
        std::stringstream own;
        own << prj.rdbuf();
        return own.str();
    }
    // Both sections must be non-empty, since back() reads their last character. A newline is added
    // just where one is lacking, so that OUTPUT and END start lines of their own: kUtm17 already
    // ends in one and gets none.
    std::string ProjectionFile(const std::string& name, const std::string& input, const std::string& output) {
        return Write(name, "INPUT\n" + input + (input.back() == '\n' ? "" : "\n") + "OUTPUT\n" + output +
                               (output.back() == '\n' ? "" : "\n") + "END\n");
    }
    // A projection file from the sample's own prj.adf to geographic, and one back.
    std::string ToGeographic(const fs::path& grid, bool back) {
        // The geographic section takes the datum of the grid's own section, so no change of datum
        // enters the round trip. The two directions get different file names and can lie side by
        // side in the temp folder.
        const std::string own = OwnSection(grid);
        const std::string geographic = "PROJECTION GEOGRAPHIC\nUNITS DD\nDATUM " + DatumOf(own) + "\nPARAMETERS\n";
        return ProjectionFile(grid.filename().string() + (back ? "-back.prj" : "-geo.prj"), back ? geographic : own,
                              back ? own : geographic);
    }
    // A smooth float grid of size x size cells of 30 m in UTM zone 13.
    fs::path SmoothUtmGrid(const std::string& name, int size) {
        // The temp folder owns the grid. The writer takes the rows one at a time from the top, and
        // Finish comes after the last of them, before the path is handed to a caller.
        const fs::path path = dir_ / name;
        grid::GridSpec spec;
        spec.columns = spec.rows = size;
        spec.cellSize = 30;
        spec.left = 400000;
        spec.top = 4500000;
        grid::GridWriter writer(path, spec);
        std::vector<float> row(static_cast<std::size_t>(size));
        for (int r = 0; r < size; ++r) {
            // Values stay between 950 and 1050 and change by at most 50 * 0.05 = 2.5 from row to
            // row and 50 * 0.04 = 2 from column to column: smooth enough for the interpolating
            // methods, yet never flat over the grid, so that misplaced cells show.
            for (int c = 0; c < size; ++c) row[static_cast<std::size_t>(c)] = 1000.0f + 50.0f * std::sin(r * 0.05f) * std::cos(c * 0.04f);
            writer.WriteRows(1, row.data());
        }
        writer.Finish();
        return path;
    }
    // Nothing of a refused run: neither the output nor its hidden folder.
    void ExpectNothingLeftOf(const fs::path& output) {
        // The search takes in the whole parent folder and matches the partial marker anywhere in a
        // name, so a hidden folder of some other output there fails the check too. The parent
        // folder has to exist, or the iterator throws.
        EXPECT_FALSE(fs::exists(output)) << output;
        for (const auto& entry : fs::directory_iterator(output.parent_path())) {
            EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
        }
    }
    // Takes the first line that begins with "Datum", in that spelling, and returns what follows
    // the blanks after it: "Datum     NAD83" gives "NAD83". The line must hold a value, or substr
    // throws. Text without such a line gives WGS84.
    static std::string DatumOf(const std::string& prjAdf) {
        std::istringstream lines(prjAdf);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("Datum", 0) == 0) return line.substr(line.find_first_not_of(' ', 5));
        }
        return "WGS84";
    }

};

// The checks build on each other within one engine: precision settings and variables persist from
// line to line, while the messages do not.
TEST_F(EngineTest, CommentsPrecisionVariablesAndUnknownCommands) {
    EXPECT_EQ(Run("/* a comment"), 0);
    EXPECT_EQ(messages_.Count(), 0);
    EXPECT_EQ(Run("   "), 0);
    EXPECT_EQ(Run("Precision Double Lowest"), 0);
    EXPECT_EQ(engine_.PrecisionNew(), "DOUBLE");
    EXPECT_EQ(engine_.PrecisionDerived(), "LOWEST");
    // With one word given, the derived precision keeps what the earlier line set, LOWEST, instead
    // of going back to a default.
    EXPECT_EQ(Run("Precision Single "), 0);
    EXPECT_EQ(engine_.PrecisionDerived(), "LOWEST");
    EXPECT_NE(Run("Precision Triple"), 0);
    EXPECT_NE(Lines().find("Usage: PRECISION"), std::string::npos);

    // Set in lower case and read in capitals: variable names ignore case. The value is the rest of
    // the line with its blanks.
    EXPECT_EQ(Run("&s .name some value here"), 0);
    EXPECT_EQ(engine_.GetVariable(".NAME"), "some value here");
    EXPECT_EQ(engine_.GetVariable(".unset"), "");
    setenv(Engine::kDriveSharesVariable, "D:\\=\\\\server\\data\\;E:\\=\\\\other\\e\\", 1);
    EXPECT_EQ(Run("&s .uncpath [show convertdrive2unc d:\\]"), 0);
    EXPECT_EQ(engine_.GetVariable(".uncpath"), "\\\\server\\data\\");
    EXPECT_EQ(Run("&s .uncpath [show convertdrive2unc F:\\]"), 0);
    EXPECT_EQ(engine_.GetVariable(".uncpath"), "F:\\") << "a drive that is not shared comes back unchanged";
    // The environment belongs to the whole test process, so the list has to go before other tests
    // run.
    unsetenv(Engine::kDriveSharesVariable);
    // A bracketed function the engine does not offer fails the line. Here it is a shell command,
    // which must not be run.
    EXPECT_NE(Run("&s .x [system rm -rf /]"), 0);

    EXPECT_NE(Run("Frobnicate $(touch /tmp/x)"), 0);
    // Equality rather than a search: the report is one message that names the first word and
    // repeats nothing of the arguments.
    EXPECT_EQ(Lines(), "Unknown command: Frobnicate\n");
    EXPECT_EQ(engine_.Command(nullptr, "Precision Single Highest"), 0) << "no message list is fine";
}

// Two engines stand for two holders of locks. The write lock of one refuses a read lock to the
// other, with a message naming the dataset, until the first clears it. The dataset path is not
// created here, so locking does not depend on the data being there.
TEST_F(EngineTest, LockLinesGoThroughTheLockManager) {
    Engine other;
    const std::string dataset = (dir_ / "roads").string();
    EXPECT_EQ(Run("LOCKMANAGER " + dataset + " SET WRITE"), 0);
    MessageList otherMessages;
    EXPECT_NE(other.Command(&otherMessages, "LOCKMANAGER " + dataset + " SET READ"), 0);
    EXPECT_NE(testing::Lines(otherMessages).find(dataset), std::string::npos);
    EXPECT_EQ(Run("LOCKMANAGER " + dataset + " CLEAR WRITE"), 0);
    EXPECT_EQ(other.Command(&otherMessages, "LOCKMANAGER " + dataset + " SET READ"), 0);
    EXPECT_NE(Run("LOCKMANAGER " + dataset + " SET EVERYTHING"), 0);
}

// The two blanks after Project are deliberate: words may be parted by more than one. The one
// message has to name the output, and a line short of its projection file gets the usage instead.
TEST_F(EngineTest, ACoverageLineWithMissingDataFailsNamingIt) {
    EXPECT_NE(Run("Project  Cover /d/roads /o/roads /p/a.prj"), 0);
    ASSERT_EQ(messages_.Count(), 1);
    EXPECT_NE(messages_.Element(0).find("/o/roads"), std::string::npos) << Lines();
    EXPECT_NE(Run("Project Cover /d/roads /o/roads"), 0) << "the projection file is missing";
    EXPECT_NE(Lines().find("Usage: PROJECT COVER"), std::string::npos) << Lines();
}

TEST_F(EngineTest, DescribeSetsTheProjectionVariables) {
    EXPECT_EQ(Run("&describe " + (SampleData() / "grid_elev_cm" / "elev_cm_clip2").string()), 0);
    EXPECT_EQ(engine_.GetVariable("PRJ$UNITS"), "METERS");
    EXPECT_EQ(engine_.GetVariable("PRJ$NAME"), "ALBERS");
    EXPECT_EQ(engine_.GetVariable("PRJ$DATUM"), "NAD83");
    EXPECT_EQ(Run("&describe " + (SampleData() / "grid_teststa" / "teststa").string()), 0);
    EXPECT_EQ(engine_.GetVariable("PRJ$UNITS"), "DD");
    EXPECT_NE(Run("&describe " + (SampleData() / "cov_points" / "points").string()), 0);
    // The describe before this one succeeded and set PRJ$UNITS to DD, so an empty value shows that
    // the failed line cleared it rather than left it unset.
    EXPECT_EQ(engine_.GetVariable("PRJ$UNITS"), "") << "a failed describe leaves nothing behind";
}

// Each line is wrong in one way, and its message has to name what is wrong. A # stands for an
// argument left out: "# -5" skips the method to give a bad cell size, and "# # 10" gives one
// coordinate of the registration point where both are needed.
TEST_F(EngineTest, ProjectGridRefusesBadRequestsAndLeavesOutputsAlone) {
    const std::string dem = (SampleData() / "grid_teststa" / "teststa").string();
    const std::string prj = ToGeographic(SampleData() / "grid_teststa" / "teststa", false);
    fs::create_directories(dir_ / "taken");
    // A folder already at the output path, with a file in it, shows that a refusal neither
    // replaces nor empties what was there.
    std::ofstream(dir_ / "taken" / "keep.txt") << "mine";
    const struct {
        // The whole engine line, then a piece of text that its messages must contain.
        std::string line;
        std::string says;
    } cases[] = {
        {"Project Grid " + dem + " " + (dir_ / "taken").string() + " " + prj, "already exists"},
        {"Project Grid " + (dir_ / "nothing").string() + " " + (dir_ / "o1").string() + " " + prj, "does not exist"},
        {"Project Grid " + dem + " " + (dir_ / "o2").string() + " " + (dir_ / "none.prj").string(), "none.prj"},
        {"Project Grid " + dem + " " + (dir_ / "o3").string() + " " + prj + " SPLINE", "SPLINE"},
        {"Project Grid " + dem + " " + (dir_ / "o4").string() + " " + prj + " # -5", "-5"},
        {"Project Grid " + dem + " " + (dir_ / "o5").string() + " " + prj + " # # 10", "both"},
        {"Project Grid " + dem, "Usage"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Run(c.line), 0) << c.line;
        EXPECT_NE(Lines().find(c.says), std::string::npos) << Lines();
    }
    EXPECT_TRUE(fs::exists(dir_ / "taken" / "keep.txt"));
    for (const char* name : {"o1", "o2", "o3", "o4", "o5"}) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
}

// Every sample grid goes from its own system to geographic and back: on the
// way back, with the original cell size on the original lattice, the cells
// of the original come back where they were, but for the cells that two
// nearest-neighbour steps move by one. (abc3x1 lies at the south pole of its
// zone, where no cell keeps its place; it only has to get there and back.)
TEST_F(EngineTest, SampleGridsProjectToGeographicAndBack) {
    for (const char* sample : {"grid_abc3x1/abc3x1", "grid_abc3x1_uppercase/ABC3X1UC", "grid_teststa/teststa",
                               "grid_elev_cm/elev_cm_clip2"}) {
        const fs::path grid = SampleData() / sample;
        const DatasetPtr original = OpenGrid(grid);
        ASSERT_TRUE(original) << sample;
        double a[6];
        // In GDAL's order a[0] and a[3] are the left and top edges, a[1] is the cell width and
        // a[5] the row step, negative for a grid with north up.
        original->GetGeoTransform(a);
        // An output's name holds 13 characters at most.
        const std::string name = grid.filename().string().substr(0, 12);
        // One letter is added to at most 12: elev_cm_clip2 is cut to elev_cm_clip, and with "g" it
        // has 13 characters again.
        const std::string geographic = (dir_ / (name + "g")).string();
        const std::string back = (dir_ / (name + "b")).string();
        ASSERT_EQ(Run("Project Grid " + grid.string() + " " + geographic + " " + ToGeographic(grid, false)), 0)
            << Lines();
        EXPECT_NE(Lines().find("projected to"), std::string::npos);
        // The original's cell size and upper left corner go in as the registration arguments.
        // Number writes 17 digits, so the engine reads back the very same doubles; fewer digits
        // could put the result off the original lattice.
        ASSERT_EQ(Run("Project Grid " + geographic + " " + back + " " + ToGeographic(grid, true) + " NEAREST " +
                      Number(a[1]) + " " + Number(a[0]) + " " + Number(a[3])),
                  0)
            << Lines();
        const DatasetPtr result = OpenGrid(back);
        ASSERT_TRUE(result) << back;
        double b[6];
        result->GetGeoTransform(b);
        EXPECT_NEAR(b[1], a[1], std::abs(a[1]) * 1e-9) << sample;
        // How many of the result's cells lie between its corner and the original's. b[5] is
        // negative, so the row count is positive when the result reaches higher. Both have to come
        // out as whole numbers for the lattices to coincide.
        const double column = (a[0] - b[0]) / b[1];
        const double row = (a[3] - b[3]) / b[5];
        EXPECT_NEAR(column, std::round(column), 1e-6) << "on the original lattice: " << sample;
        EXPECT_NEAR(row, std::round(row), 1e-6) << sample;
        const int dx = static_cast<int>(std::round(column)), dy = static_cast<int>(std::round(row));
        // The result may be larger than the original but must contain it, since a window of the
        // original's size is read from it at (dx, dy). These checks keep that window inside the
        // raster.
        ASSERT_GE(dx, 0) << sample;
        ASSERT_GE(dy, 0) << sample;
        const int w = original->GetRasterXSize(), h = original->GetRasterYSize();
        ASSERT_LE(dx + w, result->GetRasterXSize()) << sample;
        ASSERT_LE(dy + h, result->GetRasterYSize()) << sample;
        std::vector<double> before(static_cast<std::size_t>(w) * h), after(before.size());
        ASSERT_EQ(original->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, before.data(), w, h, GDT_Float64, 0, 0), CE_None);
        ASSERT_EQ(result->GetRasterBand(1)->RasterIO(GF_Read, dx, dy, w, h, after.data(), w, h, GDT_Float64, 0, 0), CE_None);
        int hasNoData = 0;
        const double noData = original->GetRasterBand(1)->GetNoDataValue(&hasNoData);
        const double resultNoData = result->GetRasterBand(1)->GetNoDataValue();
        std::size_t different = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Each grid marks empty cells with its own no-data value, so a cell that was empty
            // must be empty in the result, whatever number says so there. Other cells have to be
            // equal exactly, as nearest neighbour copies values.
            const bool wasEmpty = hasNoData && before[i] == noData;
            different += wasEmpty ? (after[i] != resultNoData) : (after[i] != before[i]);
        }
        // The integer division allows a grid of three cells 3 * 15 / 100 = 0 differences, which
        // two nearest-neighbour steps need not meet. Grids that small only have to complete the
        // trip.
        if (w * h > 3) {
            EXPECT_LE(different, before.size() * 15 / 100) << sample << ": of " << before.size();
        }
    }
}

// Against gdalwarp, both transform every cell exactly: the interpolated
// transformation depends on how each program cuts the output into chunks.
class ExactTransformation {
public:
    // The setting lasts as long as the object. The destructor also runs when a fatal assertion
    // returns early, so the threshold does not leak into later tests of the process. The object
    // has to exist before the line is run.
    ExactTransformation() { setenv("VEL_WARP_ERROR_THRESHOLD", "0", 1); }
    ~ExactTransformation() { unsetenv("VEL_WARP_ERROR_THRESHOLD"); }
};

TEST_F(EngineTest, NearestMatchesGdalwarpCellForCell) {
    const ExactTransformation exact;
    const fs::path grid = SampleData() / "grid_elev_cm" / "elev_cm_clip2";
    const fs::path ours = dir_ / "ours";
    ASSERT_EQ(Run("Project Grid " + grid.string() + " " + ours.string() + " " + ToGeographic(grid, false) +
                  " NEAREST 0.0003 -80 30"),
              0)
        << Lines();
    // The engine's output comes first and gdalwarp is then told to fill the same grid, because
    // cells can be compared one to one only when both outputs share extent and cell size.
    const OutputGrid onto = ReadOutputGrid(ours);
    const fs::path reference = dir_ / "reference.tif";
    const std::string command = ShellCommandLine(
        GdalwarpOnto(onto, "NEAREST", {"-et", "0", "-ot", "Int32", "-dstnodata", "-2147483647"}, grid, reference));
    ASSERT_EQ(quarnet::testing::RunCommand(command).status, 0) << command;
    // Each side marks empty cells with its own no-data value.
    const CellComparison compared = CompareCells(ours, reference);
    // Compared cells less those valid in either output are the ones empty in both. There must be
    // some, or the test would say nothing about how empty cells are treated.
    EXPECT_GT(compared.compared - compared.validInEither, 0) << "the corners of a warped grid hold no data";
    EXPECT_EQ(compared.Differing(), 0) << DifferenceText(compared);
    // Adding 80 gives the distance of the left edge from the registration point's x of -80, which
    // has to be a whole number of cells of 0.0003 degrees.
    EXPECT_NEAR(std::fmod(onto.xmin + 80.0, 0.0003), 0.0, 1e-9) << "cell corners fall on the registration point";
}

TEST_F(EngineTest, BilinearAndCubicAgreeWithGdalwarp) {
    const ExactTransformation exact;
    const fs::path input = SmoothUtmGrid("smooth", 300);
    const std::string prj = Write("smooth.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                                "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    for (const char* method : {"BILINEAR", "CUBIC"}) {
        const fs::path ours = dir_ / (std::string("s") + method);
        ASSERT_EQ(Run("Project Grid " + input.string() + " " + ours.string() + " " + prj + " " + method +
                      " 0.0003 -106 40"),
                  0)
            << Lines();
        const OutputGrid onto = ReadOutputGrid(ours);
        const fs::path reference = dir_ / (std::string("ref") + method + ".tif");
        // The source system is given outright: EPSG:26913 is NAD83 / UTM zone 13N, the same as the
        // INPUT section above. Both programs therefore start from one definition, and -et 0
        // matches the exact transformation set for the engine.
        const std::string command = ShellCommandLine(GdalwarpOnto(
            onto, method,
            {"-et", "0", "-s_srs", "EPSG:26913", "-ot", "Float32", "-dstnodata", "-3.4028234663852886e+38"}, input,
            reference));
        ASSERT_EQ(quarnet::testing::RunCommand(command).status, 0) << command;
        // Cells whose kernel reaches past the grid's edge are made from part of
        // a kernel, and GDAL's kernels differ there by the shape of the warped
        // chunk; the cells inside must agree.
        const CellComparison compared = CompareCells(ours, reference, {.margin = 3, .relative = 1e-4});
        // The margin leaves cells out of the comparison, so more than half of the output must have
        // been compared; otherwise no differences could mean that hardly anything was looked at.
        EXPECT_GT(compared.compared, static_cast<std::int64_t>(onto.columns) * onto.rows / 2) << method;
        EXPECT_EQ(compared.beyondTolerance, 0) << method << ": of " << compared.compared;
    }
}

// A run killed during the warp leaves no output folder, and the next run
// clears what the killed one left behind.
TEST_F(EngineTest, AKilledRunLeavesNoOutput) {
    // The writer lives in a block of its own so that the input is finished and the writer gone
    // before the process forks.
    const fs::path big = dir_ / "big";
    {
        grid::GridSpec spec;
        spec.columns = 3000;
        spec.rows = 3000;
        spec.cellSize = 30;
        spec.left = 500000;
        spec.top = 4000000;
        grid::GridWriter writer(big, spec);
        std::vector<float> row(spec.columns, 1.5f);
        for (int r = 0; r < spec.rows; ++r) writer.WriteRows(1, row.data());
        writer.Finish();
    }
    const std::string prj = Write("utm.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                             "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    const fs::path output = dir_ / "out";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine engine;
        MessageList messages;
        // The child leaves by _exit, which runs no destructors: the temp folder is the parent's to
        // remove, and the child must not go on into the test framework. Cells of 0.0001 degrees,
        // roughly 10 m, are much finer than the 30 m input and CUBIC is slow, so the warp lasts
        // long enough to be caught.
        _exit(engine.Command(&messages, "Project Grid " + big.string() + " " + output.string() + " " + prj + " CUBIC 0.0001"));
    }
    bool partialSeen = false;
    // Looks up to 400 times, 10 ms apart, so for about four seconds. The hidden folder
    // .out.partial-... is the sign that the run has begun to write.
    for (int i = 0; i < 400 && !partialSeen; ++i) {
        for (const auto& entry : fs::directory_iterator(dir_.Path())) partialSeen |= entry.path().filename().string().rfind(".out.partial-", 0) == 0;
        if (!partialSeen) usleep(10000);
    }
    // SIGKILL cannot be caught, so the run gets no chance to tidy up. It is sent even when no
    // partial folder was seen, so that waitpid returns; a child that has already ended stays a
    // zombie until then, and its id cannot have passed to another process.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(partialSeen) << "the run was killed before it started writing";
    EXPECT_FALSE(fs::exists(output));
    // The same output path again, now with coarse cells so that it is quick. It must succeed
    // despite the remains of the killed run, and the loop below checks that they are gone.
    EXPECT_EQ(Run("Project Grid " + big.string() + " " + output.string() + " " + prj + " NEAREST 0.01"), 0) << Lines();
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
    }
}

// ---- the shape of the output ----

struct GdalCorner {
    // In the units of the grid's own system. One cell size is kept for both directions, so the
    // type describes grids of square cells.
    double left = 0, top = 0, cellSize = 0;
    int columns = 0, rows = 0;
};

GdalCorner ReadCorner(const std::string& path) {
    GdalCorner corner;
    const DatasetPtr dataset = OpenGrid(path);
    if (!dataset) {
        // A function that returns a value cannot use the fatal assertions, so the failure is
        // recorded and a corner of zeros goes back to the caller, whose own checks still run.
        ADD_FAILURE() << "GDAL cannot open " << path;
        return corner;
    }
    double t[6];
    dataset->GetGeoTransform(t);
    corner = {t[0], t[3], t[1], dataset->GetRasterXSize(), dataset->GetRasterYSize()};
    return corner;
}

// Where value lies between two lattice lines of spacing cell: exact for the
// values below, so that "on the lattice" means equal.
double Offset(double value, double cell) {
    // fmod is exact but takes the sign of value, so a negative remainder is moved up by one cell:
    // Offset(-12.5, 30) is -12.5 + 30 = 17.5, and Offset(7.5, 30) stays 7.5.
    const double offset = std::fmod(value, cell);
    return offset < 0 ? offset + cell : offset;
}

const char* const kUtm17 = "PROJECTION UTM\nZONE 17\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n";

TEST_F(EngineTest, ProjectGridRefusesShapesItCannotWrite) {
    const fs::path elev = SampleData() / "grid_elev_cm" / "elev_cm_clip2";
    const std::string prj = ProjectionFile("utm.prj", OwnSection(elev), kUtm17);
    const struct {
        const char* name;
        // The words after the projection file: method, cell size and, in the last two cases, the
        // registration point.
        const char* options;
        const char* says;  // the value at fault
    } cases[] = {
        {"CellsTooSmallToCount", "NEAREST 1e-12", "cell size 1e-12 makes"},
        {"CellsBeyondAnyInteger", "NEAREST 1e-300", "cell size 1e-300 makes"},
        {"MoreColumnsThanTileNames", "NEAREST 0.001", "2460209 x 2100178 cells; a grid holds at most 2045952 x 2050048"},
        {"EdgesBeyondTheLargestNumber", "BILINEAR 1e306", "cell size 1e+306"},
        {"ARegisterPointTooFarToPlaceTheEdges", "NEAREST 30 1e20 1e20", "registration point 1e+20 1e+20"},
        {"ARegisterPointTooFarInY", "NEAREST 30 0 -2e17", "registration point 0 -2e+17"},
    };
    for (const auto& c : cases) {
        // The cases share one output path. That works because a refused run leaves nothing there;
        // a leftover would make the next case fail for the wrong reason.
        const fs::path output = dir_ / "refused";
        EXPECT_NE(Run("Project Grid " + elev.string() + " " + output.string() + " " + prj + " " + c.options), 0) << c.name;
        // The report of the datum transformation comes first; the refusal ends the messages.
        ASSERT_GE(messages_.Count(), 1) << Lines();
        const std::string refusal = messages_.Element(messages_.Count() - 1);
        // The refusal has to name both the output and the value at fault. For cells of 0.001 m it
        // gives the counts: 2460209 columns are about 2.46 km, more than the 2045952 a grid holds.
        EXPECT_NE(refusal.find(output.string()), std::string::npos) << Lines();
        EXPECT_NE(refusal.find(c.says), std::string::npos) << Lines();
        ExpectNothingLeftOf(output);
    }
}

// A registered grid has its corner on the lattice of the point, exactly, and
// covers the extent the unregistered grid covers with at most one cell more
// on each side; where the lattice is gdalwarp's -tap lattice (multiples of
// the cell size), gdalwarp makes the same grid. The far points put n x cell
// size beyond 2^53, where adding it to the point in two roundings leaves the
// lattice.
TEST_F(EngineTest, RegisteredGridsLieExactlyOnTheLattice) {
    const fs::path elev = SampleData() / "grid_elev_cm" / "elev_cm_clip2";
    const std::string prj = ProjectionFile("utm.prj", OwnSection(elev), kUtm17);
    constexpr double cell = 30;
    const std::string free = (dir_ / "free").string();
    ASSERT_EQ(Run("Project Grid " + elev.string() + " " + free + " " + prj + " NEAREST 30"), 0) << Lines();
    // The grid without a registration point is the yardstick for the extent of the registered
    // ones.
    const GdalCorner unregistered = ReadCorner(free);
    const struct {
        const char* name;
        double x, y;
        // True when the lattice consists of multiples of the cell size, the one lattice that
        // gdalwarp's -tap can make.
        bool onTheTapLattice;
    } cases[] = {
        {"AtTheOrigin", 0, 0, true},
        {"OnAnOffsetLattice", 7.5, -12.5, false},
        {"FarOnTheLatticeOfTheOrigin", 3e16, -3e16, true},
        {"FarOnAnotherLattice", 1e17, -1e17, false},
    };
    int registered = 0;
    for (const auto& c : cases) {
        // Numbered instead of named after the case, since a grid's name holds at most 13
        // characters. The reference files below are TIFFs and can carry the case's name.
        const std::string output = (dir_ / ("registered" + std::to_string(++registered))).string();
        ASSERT_EQ(Run("Project Grid " + elev.string() + " " + output + " " + prj + " NEAREST 30 " + Number(c.x) + " " +
                      Number(c.y)),
                  0)
            << Lines();
        const GdalCorner grid = ReadCorner(output);
        EXPECT_EQ(grid.cellSize, cell) << c.name;
        // Compared without tolerance, as these offsets are exact in a double: 7.5 stays 7.5 and
        // 1e17 leaves 10, since 1e17 = 30n + 10. For the top, -1e17 leaves -10, which becomes 20.
        EXPECT_EQ(Offset(grid.left, cell), Offset(c.x, cell)) << c.name << ": left " << Number(grid.left);
        EXPECT_EQ(Offset(grid.top, cell), Offset(c.y, cell)) << c.name << ": top " << Number(grid.top);
        // Moving to the lattice pushes the corner outwards, left and up, by less than one cell.
        // The top's signs are reversed because y grows upwards.
        EXPECT_LE(grid.left, unregistered.left) << c.name;
        EXPECT_GT(grid.left, unregistered.left - cell) << c.name;
        EXPECT_GE(grid.top, unregistered.top) << c.name;
        EXPECT_LT(grid.top, unregistered.top + cell) << c.name;
        const double right = grid.left + grid.columns * cell, bottom = grid.top - grid.rows * cell;
        // The far edges may fall on either side of the unregistered ones, by less than one cell.
        // With an unregistered left of 100 and 10 columns of 30, its right edge is 400 and the
        // registered one must lie between 370 and 430.
        EXPECT_GT(right, unregistered.left + (unregistered.columns - 1) * cell) << c.name;
        EXPECT_LT(right, unregistered.left + (unregistered.columns + 1) * cell) << c.name;
        EXPECT_LT(bottom, unregistered.top - (unregistered.rows - 1) * cell) << c.name;
        EXPECT_GT(bottom, unregistered.top - (unregistered.rows + 1) * cell) << c.name;
        if (!c.onTheTapLattice) continue;
        const std::string reference = (dir_ / (std::string(c.name) + ".tif")).string();
        // The target system is read back from the engine's output, so both grids are made in the
        // same system and a difference can come only from the placing of the edges. The text is
        // quoted because it passes through a shell.
        const std::string command = "gdalwarp -q -et 0 -tap -tr 30 30 -t_srs " +
                                    quarnet::testing::ShellQuote(ReadOutputGrid(output).system) + " " + elev.string() +
                                    " " + reference;
        ASSERT_EQ(quarnet::testing::RunCommand(command).status, 0) << command;
        const GdalCorner gdalwarp = ReadCorner(reference);
        EXPECT_EQ(grid.left, gdalwarp.left) << c.name;
        EXPECT_EQ(grid.top, gdalwarp.top) << c.name;
        EXPECT_EQ(grid.columns, gdalwarp.columns) << c.name;
        EXPECT_EQ(grid.rows, gdalwarp.rows) << c.name;
    }
}

// ---- room for a float output ----

class FixedFreeSpace : public FreeSpace {
public:
    // Stands in for the file system's answer: AvailableBytes returns the given number, or none,
    // whatever the folder, so a test can set the room to the byte.
    explicit FixedFreeSpace(std::optional<std::uint64_t> bytes) : bytes_(bytes) {}
    std::optional<std::uint64_t> AvailableBytes(const fs::path& folder) const override {
        asked.push_back(folder);
        return bytes_;
    }
    // Mutable because AvailableBytes is const. It keeps the folders in the order they were asked
    // about, which lets a test check both how often and where the engine looked.
    mutable std::vector<fs::path> asked;

private:
    std::optional<std::uint64_t> bytes_;
};

// Adds up the entries directly in the folder without going deeper, which suits a grid's folder of
// plain files.
std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
    return bytes;
}

const char* const kUtm13 = "PROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n";

// The refusal gives what the output needs, which covers what it takes once
// written, and what the folder has; an output that just fits is written.
TEST_F(EngineTest, AFloatOutputLargerThanTheFreeSpaceOfItsFolderIsRefused) {
    const fs::path input = SmoothUtmGrid("smooth", 300);
    // The same system on both sides, so the projection changes nothing but the cell size: 300
    // cells of 30 m are 9000 m, which makes 900 cells of 10 m each way.
    const std::string prj = ProjectionFile("same.prj", kUtm13, kUtm13);
    const fs::path output = dir_ / "out";
    const GridRequest request =
        GridRequest::FromWords({"GRID", input.string(), output.string(), prj, "NEAREST", "10"});
    // Gives the text of the refusal, or an empty string when the projection went through, in which
    // case the output has been written.
    auto refusal = [&](std::uint64_t available) -> std::string {
        try {
            GridProjector::Project(request, messages_, FixedFreeSpace(available));
        } catch (const EngineError& e) {
            return e.what();
        }
        return "";
    };
    // Kept in a variable because the match below points into it and is still read after the
    // search.
    const std::string message = refusal(1000);
    std::smatch needs;
    ASSERT_TRUE(std::regex_search(message, needs, std::regex("needs ([0-9]+) bytes"))) << message;
    EXPECT_NE(message.find(output.string()), std::string::npos) << message;
    EXPECT_NE(message.find("has only 1000 bytes free"), std::string::npos) << message;
    // The blank after the path makes sure that the folder named ends there and is not some longer
    // path that begins the same way.
    EXPECT_NE(message.find("folder " + dir_.Path().string() + " "), std::string::npos) << message;
    ExpectNothingLeftOf(output);
    const std::uint64_t needed = std::stoull(needs[1]);
    // Together with the run below, this pins the limit to the byte: one byte less than needed is
    // refused, exactly the amount needed is accepted.
    EXPECT_NE(refusal(needed - 1), "") << "one byte short";
    ExpectNothingLeftOf(output);

    // A named object, unlike the temporaries in refusal, so that the folders it was asked about
    // can be read afterwards.
    const FixedFreeSpace justEnough(needed);
    GridProjector::Project(request, messages_, justEnough);
    // The room is asked for once, and of the folder that will hold the output, since the output
    // itself does not exist yet.
    ASSERT_EQ(justEnough.asked.size(), 1u);
    EXPECT_EQ(justEnough.asked[0], dir_.Path());
    const GdalCorner written = ReadCorner(output.string());
    EXPECT_EQ(written.columns, 900);
    EXPECT_EQ(written.rows, 900);
    // The need stated must not be less than what the files take, or a run could be let through and
    // then fill the disk, nor more than 64 bytes above it, or outputs that fit would be refused.
    EXPECT_GE(needed, FolderBytes(output));
    EXPECT_LE(needed, FolderBytes(output) + 64) << "the estimate is the files, to a few index entries";
}

// The same on a real file system: a small tmpfs, mounted in a mount
// namespace of its own so that nothing outlives the test.
TEST_F(EngineTest, AFloatOutputLargerThanASmallFileSystemIsRefused) {
    const fs::path input = SmoothUtmGrid("smooth", 300);
    const std::string prj = ProjectionFile("same.prj", kUtm13, kUtm13);
    const fs::path small = dir_ / "small";
    fs::create_directory(small);
    using quarnet::testing::ShellQuote;
    const std::string vel = std::string(QUARNET_BIN_DIR) + "/vel";
    // A piece of shell script that runs one projection and then prints its exit status. The
    // semicolons let the script go on after a refused run, so that both runs and the listing end
    // up in one output.
    auto project = [&](const std::string& name, const std::string& cellSize) {
        return vel + " -c " + ShellQuote("Project Grid " + input.string() + " " + (small / name).string() + " " + prj +
                                         " NEAREST " + cellSize) + "; echo status $?; ";
    };
    // At 4 bytes a cell, 10 m cells make 900 x 900 x 4 = 3,240,000 bytes, more than the 1,048,576
    // of the tmpfs, while 60 m cells make 150 x 150 x 4 = 90,000 and fit. Status 99 is set apart
    // for a mount that fails.
    const std::string script = "mount -t tmpfs -o size=1m tmpfs " + ShellQuote(small.string()) + " || exit 99; " +
                               project("big", "10") + project("fits", "60") + "echo left:; ls -A " +
                               ShellQuote(small.string());
    // unshare -r makes the user root in a namespace of its own, which the mount needs, and -m
    // keeps the mount private to it. Standard error joins the output so that messages and statuses
    // are found in one text.
    const auto result = quarnet::testing::RunCommand("unshare -rm sh -c " + ShellQuote(script) + " 2>&1");
    // Two ways of not being able to test here: the mount failed, or unshare itself did and no
    // projection line was printed. Both skip the test instead of failing it.
    if (result.status == 99 || result.output.find("Project Grid") == std::string::npos) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << result.output;
    }
    const std::string out = result.output;
    // The second run's own line divides the output, so that the refusal and status 1 are looked
    // for in the first run's part and status 0 after it.
    const std::size_t fits = out.find("Project Grid " + input.string() + " " + (small / "fits").string());
    ASSERT_NE(fits, std::string::npos) << out;
    const std::string big = out.substr(0, fits);
    EXPECT_NE(big.find("the output " + (small / "big").string() + " needs "), std::string::npos) << big;
    EXPECT_NE(big.find("has only 1048576 bytes (1.0 MiB) free"), std::string::npos) << big;
    EXPECT_NE(big.find("status 1"), std::string::npos) << big;
    EXPECT_NE(out.find("status 0", fits), std::string::npos) << out;
    // ls -A lists hidden names too, so a partial folder of the refused run would appear here.
    EXPECT_EQ(out.substr(out.find("left:")), "left:\nfits\ninfo\n")
        << "the refused output left nothing; the grid that fits has its tables in info";
}

// ---- shifts ----

// XSHIFT and YSHIFT move the output by their value in the units of the
// output section. GDAL reads the corner in the section's units (arc-seconds
// as degrees), and the false origin where prj.adf carries it folded in.
TEST_F(EngineTest, ShiftsMoveTheOutputInTheUnitsOfItsSection) {
    const fs::path elev = SampleData() / "grid_elev_cm" / "elev_cm_clip2";
    const std::string albers = "29 30 0\n45 30 0\n-96 0 0\n23 0 0\n0\n0\n";
    const struct {
        const char* name;
        // Kept apart because the shift lines go between them, before PARAMETERS. Only the Albers
        // case has parameter lines.
        std::string head, parameters;
        const char* cellSize;
        const char* shifts;
        // The same as the shifts except for the geographic case, where 3600 and -1800 arc-seconds
        // are 1 and -0.5 degrees.
        double dx, dy;           // in GDAL's coordinates
        bool gdalReadsTheShift;  // in the false origin
    } cases[] = {
        {"StatePlaneInFeet", "PROJECTION STATEPLANE\nFIPSZONE 1001\nDATUM NAD83\nUNITS FEET\n", "", "100",
         "XSHIFT 1000\nYSHIFT -500\n", 1000, -500, false},
        {"StatePlaneInMetres", "PROJECTION STATEPLANE\nFIPSZONE 1001\nDATUM NAD83\nUNITS METERS\n", "", "50",
         "XSHIFT 1000\nYSHIFT -500\n", 1000, -500, false},
        {"UtmInFeet", "PROJECTION UTM\nZONE 17\nDATUM NAD83\nUNITS FEET\n", "", "100", "XSHIFT 1000\nYSHIFT -500\n",
         1000, -500, true},
        {"AlbersInFeet", "PROJECTION ALBERS\nDATUM NAD83\nUNITS FEET\n", albers, "100", "XSHIFT 1000\nYSHIFT -500\n",
         1000, -500, true},
        {"GeographicInSeconds", "PROJECTION GEOGRAPHIC\nDATUM NAD83\nUNITS DS\n", "", "1",
         "XSHIFT 3600\nYSHIFT -1800\n", 1, -0.5, false},
    };
    // Registered at 0 0, so plain and shifted grids lie on one lattice. The shifts are whole
    // numbers of cells, 1000 / 100 = 10 and 3600 / 1 = 3600 for instance, so rounding to the
    // lattice cannot hide or add a part of a cell.
    auto project = [&](const std::string& name, const std::string& section, const char* cellSize) {
        const std::string output = (dir_ / name).string();
        const std::string prj = ProjectionFile(name + ".prj", OwnSection(elev), section);
        EXPECT_EQ(Run("Project Grid " + elev.string() + " " + output + " " + prj + " NEAREST " + cellSize + " 0 0"), 0)
            << Lines();
        return output;
    };
    // NAN when the grid cannot be opened or has no system: a comparison with NAN fails, so a
    // missing system cannot pass for a shift.
    auto falseOrigin = [](const std::string& path) {
        const DatasetPtr dataset = OpenGrid(path);
        const OGRSpatialReference* srs = dataset ? dataset->GetSpatialRef() : nullptr;
        return std::array<double, 2>{srs ? srs->GetProjParm(SRS_PP_FALSE_EASTING) : NAN,
                                     srs ? srs->GetProjParm(SRS_PP_FALSE_NORTHING) : NAN};
    };
    int shift = 0;
    for (const auto& c : cases) {
        const std::string id = std::to_string(++shift);
        const std::string plain = project("plain" + id, c.head + "PARAMETERS\n" + c.parameters, c.cellSize);
        const std::string shifted = project("shifted" + id, c.head + c.shifts + "PARAMETERS\n" + c.parameters, c.cellSize);
        const GdalCorner before = ReadCorner(plain), after = ReadCorner(shifted);
        // The corner moves by the shift and the size stays the same, which tells a moved grid from
        // one cut or extended at an edge. The tolerance is relative: 1e-6 for a shift of 1000.
        EXPECT_NEAR(after.left - before.left, c.dx, 1e-9 * std::fabs(c.dx)) << c.name;
        EXPECT_NEAR(after.top - before.top, c.dy, 1e-9 * std::fabs(c.dy)) << c.name;
        EXPECT_EQ(after.columns, before.columns) << c.name;
        EXPECT_EQ(after.rows, before.rows) << c.name;
        // For the remaining cases GDAL's system does not show the shift as a false origin, so the
        // corner alone is checked.
        if (!c.gdalReadsTheShift) continue;
        const auto from = falseOrigin(plain), to = falseOrigin(shifted);
        EXPECT_NEAR(to[0] - from[0], c.dx, 1e-6) << c.name << ": GDAL's false easting";
        EXPECT_NEAR(to[1] - from[1], c.dy, 1e-6) << c.name << ": GDAL's false northing";
    }
}

}  // namespace
}  // namespace vel
