#include <gtest/gtest.h>
#include <gdal_priv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridWriter.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::SampleData;
using quarnet::testing::TempDir;

std::string Lines(const MessageList& messages) {
    std::string text;
    for (int i = 0; i < messages.Count(); ++i) text += messages.Element(i) + "\n";
    return text;
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { GDALAllRegister(); }

    int Run(const std::string& line) {
        messages_.RemoveAll();
        return engine_.Command(&messages_, line);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // A projection file from the sample's own prj.adf to geographic, and one back.
    std::string ToGeographic(const fs::path& grid, bool back) {
        std::ifstream prj(grid / "prj.adf");
        std::stringstream own;
        own << prj.rdbuf();
        const std::string geographic = "PROJECTION GEOGRAPHIC\nUNITS DD\nDATUM " + DatumOf(own.str()) + "\nPARAMETERS\n";
        const std::string first = back ? geographic : own.str();
        const std::string second = back ? own.str() : geographic;
        return Write(grid.filename().string() + (back ? "-back.prj" : "-geo.prj"),
                     "INPUT\n" + first + (first.back() == '\n' ? "" : "\n") + "OUTPUT\n" + second +
                         (second.back() == '\n' ? "" : "\n") + "END\n");
    }
    static std::string DatumOf(const std::string& prjAdf) {
        std::istringstream lines(prjAdf);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("Datum", 0) == 0) return line.substr(line.find_first_not_of(' ', 5));
        }
        return "WGS84";
    }

    TempDir dir_;
    Engine engine_;
    MessageList messages_;
};

TEST_F(EngineTest, CommentsPrecisionVariablesAndUnknownCommands) {
    EXPECT_EQ(Run("/* a comment"), 0);
    EXPECT_EQ(messages_.Count(), 0);
    EXPECT_EQ(Run("   "), 0);
    EXPECT_EQ(Run("Precision Double Lowest"), 0);
    EXPECT_EQ(engine_.PrecisionNew(), "DOUBLE");
    EXPECT_EQ(engine_.PrecisionDerived(), "LOWEST");
    EXPECT_EQ(Run("Precision Single "), 0);
    EXPECT_EQ(engine_.PrecisionDerived(), "LOWEST");
    EXPECT_NE(Run("Precision Triple"), 0);
    EXPECT_NE(Lines(messages_).find("Usage: PRECISION"), std::string::npos);

    EXPECT_EQ(Run("&s .name some value here"), 0);
    EXPECT_EQ(engine_.GetVariable(".NAME"), "some value here");
    EXPECT_EQ(engine_.GetVariable(".unset"), "");
    setenv(Engine::kDriveSharesVariable, "D:\\=\\\\server\\data\\;E:\\=\\\\other\\e\\", 1);
    EXPECT_EQ(Run("&s .uncpath [show convertdrive2unc d:\\]"), 0);
    EXPECT_EQ(engine_.GetVariable(".uncpath"), "\\\\server\\data\\");
    EXPECT_EQ(Run("&s .uncpath [show convertdrive2unc F:\\]"), 0);
    EXPECT_EQ(engine_.GetVariable(".uncpath"), "F:\\") << "a drive that is not shared comes back unchanged";
    unsetenv(Engine::kDriveSharesVariable);
    EXPECT_NE(Run("&s .x [system rm -rf /]"), 0);

    EXPECT_NE(Run("Frobnicate $(touch /tmp/x)"), 0);
    EXPECT_EQ(Lines(messages_), "Unknown command: Frobnicate\n");
    EXPECT_EQ(engine_.Command(nullptr, "Precision Single Highest"), 0) << "no message list is fine";
}

TEST_F(EngineTest, LockLinesGoThroughTheLockManager) {
    setenv("ZANDREL_LOCK_DIR", (dir_ / "locks").c_str(), 1);
    Engine other;
    const std::string dataset = (dir_ / "roads").string();
    EXPECT_EQ(Run("LOCKMANAGER " + dataset + " SET WRITE"), 0);
    MessageList otherMessages;
    EXPECT_NE(other.Command(&otherMessages, "LOCKMANAGER " + dataset + " SET READ"), 0);
    EXPECT_NE(Lines(otherMessages).find(dataset), std::string::npos);
    EXPECT_EQ(Run("LOCKMANAGER " + dataset + " CLEAR WRITE"), 0);
    EXPECT_EQ(other.Command(&otherMessages, "LOCKMANAGER " + dataset + " SET READ"), 0);
    EXPECT_NE(Run("LOCKMANAGER " + dataset + " SET EVERYTHING"), 0);
    unsetenv("ZANDREL_LOCK_DIR");
}

TEST_F(EngineTest, CoveragesAreRefusedHonestly) {
    EXPECT_NE(Run("Project  Cover /d/roads /o/roads /p/a.prj"), 0);
    ASSERT_EQ(messages_.Count(), 1);
    EXPECT_NE(messages_.Element(0).find("cannot project coverages"), std::string::npos);
}

TEST_F(EngineTest, DescribeSetsTheProjectionVariables) {
    EXPECT_EQ(Run("&describe " + (SampleData() / "grid_elev_cm" / "elev_cm_clip2").string()), 0);
    EXPECT_EQ(engine_.GetVariable("PRJ$UNITS"), "METERS");
    EXPECT_EQ(engine_.GetVariable("PRJ$NAME"), "ALBERS");
    EXPECT_EQ(engine_.GetVariable("PRJ$DATUM"), "NAD83");
    EXPECT_EQ(Run("&describe " + (SampleData() / "grid_teststa" / "teststa").string()), 0);
    EXPECT_EQ(engine_.GetVariable("PRJ$UNITS"), "DD");
    EXPECT_NE(Run("&describe " + (SampleData() / "cov_points" / "points").string()), 0);
    EXPECT_EQ(engine_.GetVariable("PRJ$UNITS"), "") << "a failed describe leaves nothing behind";
}

TEST_F(EngineTest, ProjectGridRefusesBadRequestsAndLeavesOutputsAlone) {
    const std::string dem = (SampleData() / "grid_teststa" / "teststa").string();
    const std::string prj = ToGeographic(SampleData() / "grid_teststa" / "teststa", false);
    fs::create_directories(dir_ / "taken");
    std::ofstream(dir_ / "taken" / "keep.txt") << "mine";
    const struct {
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
        EXPECT_NE(Lines(messages_).find(c.says), std::string::npos) << Lines(messages_);
    }
    EXPECT_TRUE(fs::exists(dir_ / "taken" / "keep.txt"));
    for (const char* name : {"o1", "o2", "o3", "o4", "o5"}) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
}

// Every sample grid goes from its own system to geographic and back.
TEST_F(EngineTest, SampleGridsProjectToGeographicAndBack) {
    for (const char* sample : {"grid_abc3x1/abc3x1", "grid_teststa/teststa", "grid_elev_cm/elev_cm_clip2"}) {
        const fs::path grid = SampleData() / sample;
        const std::string geographic = (dir_ / (grid.filename().string() + "g")).string();
        const std::string back = (dir_ / (grid.filename().string() + "b")).string();
        ASSERT_EQ(Run("Project Grid " + grid.string() + " " + geographic + " " + ToGeographic(grid, false)), 0)
            << Lines(messages_);
        EXPECT_NE(Lines(messages_).find("projected to"), std::string::npos);
        ASSERT_EQ(Run("Project Grid " + geographic + " " + back + " " + ToGeographic(grid, true) + " NEAREST"), 0)
            << Lines(messages_);
        GDALDataset* original = GDALDataset::Open(grid.c_str(), GDAL_OF_RASTER);
        GDALDataset* result = GDALDataset::Open(back.c_str(), GDAL_OF_RASTER);
        ASSERT_NE(result, nullptr) << back;
        double a[6], b[6];
        original->GetGeoTransform(a);
        result->GetGeoTransform(b);
        EXPECT_NEAR(a[1], b[1], std::abs(a[1]) * 0.05) << sample;
        EXPECT_NEAR(a[0], b[0], std::abs(a[1]) * 2) << sample;
        EXPECT_NEAR(a[3], b[3], std::abs(a[1]) * 2) << sample;
        GDALClose(original);
        GDALClose(result);
    }
}

TEST_F(EngineTest, NearestMatchesGdalwarpCellForCell) {
    const fs::path grid = SampleData() / "grid_elev_cm" / "elev_cm_clip2";
    const std::string ours = (dir_ / "ours").string();
    ASSERT_EQ(Run("Project Grid " + grid.string() + " " + ours + " " + ToGeographic(grid, false) + " NEAREST 0.0003 -80 30"), 0)
        << Lines(messages_);
    GDALDataset* result = GDALDataset::Open(ours.c_str(), GDAL_OF_RASTER);
    ASSERT_NE(result, nullptr);
    double t[6];
    result->GetGeoTransform(t);
    const int w = result->GetRasterXSize(), h = result->GetRasterYSize();
    const std::string reference = (dir_ / "reference.tif").string();
    const std::string command = "gdalwarp -q -et 0 -r near -t_srs '" + std::string(result->GetProjectionRef()) + "' -te " +
                                std::to_string(t[0]) + " " + std::to_string(t[3] + h * t[5]) + " " +
                                std::to_string(t[0] + w * t[1]) + " " + std::to_string(t[3]) + " -ts " +
                                std::to_string(w) + " " + std::to_string(h) + " -ot Int32 -dstnodata -2147483647 " +
                                grid.string() + " " + reference;
    ASSERT_EQ(quarnet::testing::RunCommand(command).status, 0) << command;
    GDALDataset* expected = GDALDataset::Open(reference.c_str(), GDAL_OF_RASTER);
    ASSERT_NE(expected, nullptr);
    std::vector<std::int32_t> a(static_cast<std::size_t>(w) * h), b(a.size());
    ASSERT_EQ(result->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, a.data(), w, h, GDT_Int32, 0, 0), CE_None);
    ASSERT_EQ(expected->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, b.data(), w, h, GDT_Int32, 0, 0), CE_None);
    std::size_t different = 0;
    for (std::size_t i = 0; i < a.size(); ++i) different += a[i] != b[i] ? 1 : 0;
    EXPECT_EQ(different, 0u) << "of " << a.size() << " cells";
    EXPECT_NEAR(std::fmod(t[0] + 80.0, 0.0003), 0.0, 1e-9) << "cell corners fall on the registration point";
    GDALClose(result);
    GDALClose(expected);
}

// A run killed during the warp leaves no output folder, and the next run
// clears what the killed one left behind.
TEST_F(EngineTest, AKilledRunLeavesNoOutput) {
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
        _exit(engine.Command(&messages, "Project Grid " + big.string() + " " + output.string() + " " + prj + " CUBIC 0.0001"));
    }
    bool partialSeen = false;
    for (int i = 0; i < 400 && !partialSeen; ++i) {
        for (const auto& entry : fs::directory_iterator(dir_.Path())) partialSeen |= entry.path().filename().string().rfind(".out.partial-", 0) == 0;
        if (!partialSeen) usleep(10000);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(partialSeen) << "the run was killed before it started writing";
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(Run("Project Grid " + big.string() + " " + output.string() + " " + prj + " NEAREST 0.01"), 0) << Lines(messages_);
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace vel
