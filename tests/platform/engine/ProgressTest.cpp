// The engine object tells how far a Project Grid or Project Cover has got, on
// the thread that runs the command, from 0 to 1; a caller that sets no sink
// is told nothing. A sink that answers stop cancels the projection: it fails
// saying so, and nothing of its output is left.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/base/EngineText.h"
#include "platform/engine/grid/GridWriter.h"
#include "tests/platform/engine/EngineLineTest.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// Runs command lines through the engine and checks what its progress sink is told meanwhile.
// Listen installs a sink that appends the fraction and the calling thread of each report to
// reports_, and the tests read that list once Run has returned. The input grid and the projection
// file are written into dir_ before the command that names them. Sink and list both outlast a
// single command, so a test that runs several has to clear the list itself.
struct Report {
    double fraction;
    std::thread::id thread;
};

class ProgressTest : public testing::EngineLineTest {
protected:
    // A size x size float grid in UTM, of a few cheap values.
    fs::path Grid(const std::string& name, int size) {
        const fs::path path = dir_ / name;
        grid::GridWriter writer(path, {size, size, 30, 400000, 4500000, grid::CellType::Float});
        writer.SetProjectionText("Projection    UTM\nZone          13\nDatum         NAD83\nSpheroid      GRS80\n"
                                 "Units         METERS\nZunits        NO\nParameters    \n");
        std::vector<float> row(static_cast<std::size_t>(size));
        for (int r = 0; r < size; ++r) {
            std::fill(row.begin(), row.end(), static_cast<float>(r % 17));
            writer.WriteRows(1, row.data());
        }
        writer.Finish();
        return path;
    }
    std::string ToGeographic() {
        return Write("togeo.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                  "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    }
    void Listen() {
        engine_.SetProgressSink(
            [this](double fraction) { reports_.push_back({fraction, std::this_thread::get_id()}); });
    }
    // Every report told on this thread, from 0 to 1, growing, with some between.
    void ExpectGrowingFromNoughtToOne() const {
        ASSERT_GE(reports_.size(), 3u);
        EXPECT_EQ(reports_.front().fraction, 0.0);
        EXPECT_EQ(reports_.back().fraction, 1.0);
        std::size_t between = 0;
        for (std::size_t i = 0; i < reports_.size(); ++i) {
            EXPECT_EQ(reports_[i].thread, std::this_thread::get_id()) << "report " << i;
            if (i > 0) EXPECT_GT(reports_[i].fraction, reports_[i - 1].fraction) << "report " << i;
            between += reports_[i].fraction > 0 && reports_[i].fraction < 1 ? 1 : 0;
        }
        EXPECT_GE(between, 1u) << "only the ends were told";
    }
    // The polygon sample in a workspace of the temp folder, and a line that projects it to out.
    std::string CoverLine(const std::string& out) {
        const fs::path workspace = dir_ / "cover";
        if (!fs::exists(workspace)) {
            fs::copy(fs::path(QUARNET_FIXTURES_DIR) / "testdata" / "cov_polygons", workspace, fs::copy_options::recursive);
        }
        const std::string prj = Write("cover.prj", "INPUT\nPROJECTION UTM\nZONE 13\nDATUM NAD27\nUNITS METERS\n"
                                                   "PARAMETERS\nOUTPUT\nPROJECTION GEOGRAPHIC\nDATUM WGS84\n"
                                                   "UNITS DD\nPARAMETERS\nEND\n");
        return "Project Cover " + (workspace / "polys").string() + " " + (workspace / out).string() + " " + prj;
    }
    std::string GridLine(const std::string& out) {
        const fs::path input = dir_ / "in";
        if (!fs::exists(input)) Grid("in", 1000);
        return "Project Grid " + input.string() + " " + (dir_ / out).string() + " " + ToGeographic() + " BILINEAR";
    }
    // What is in the folder of an output: a hidden folder left behind shows.
    // and the tables its workspace registers.
    static std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::ifstream tables(folder / "info" / "arc.dir", std::ios::binary);
        names.emplace_back(std::istreambuf_iterator<char>(tables), std::istreambuf_iterator<char>());
        return names;
    }
    std::vector<Report> reports_;
};

TEST_F(ProgressTest, AProjectionTellsItsProgressFromNoughtToOneOnTheThreadThatRunsIt) {
    const fs::path input = Grid("in", 3000);
    Listen();
    const std::string output = (dir_ / "out").string();
    ASSERT_EQ(Run("Project Grid " + input.string() + " " + output + " " + ToGeographic() + " CUBIC"), 0) << Lines();
    ExpectGrowingFromNoughtToOne();
}

TEST_F(ProgressTest, ACoverageProjectionTellsItsProgressFromNoughtToOneOnTheThreadThatRunsIt) {
    const std::string line = CoverLine("geo");
    Listen();
    ASSERT_EQ(Run(line), 0) << Lines();
    ExpectGrowingFromNoughtToOne();
}

// The sink answers stop at the first report its rule picks; the engine then
// tells nothing more, fails naming the output, and leaves no folder behind:
// the same line then runs to its end.
TEST_F(ProgressTest, ASinkThatAnswersStopCancelsTheProjectionAndLeavesNothing) {
    struct Case {
        const char* name;
        bool cover;
        std::function<bool(double)> stopsAt;
    };
    const Case cases[] = {
        {"grid, at its first word", false, [](double) { return true; }},
        {"grid, midway", false, [](double f) { return f > 0; }},
        {"coverage, at its first word", true, [](double) { return true; }},
        {"coverage, midway", true, [](double f) { return f > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = c.cover ? CoverLine("cancelled") : GridLine("cancelled");
        const fs::path folder = fs::path(Words(line)[3]).parent_path();
        const std::vector<std::string> before = Entries(folder);
        std::vector<double> told;
        bool stopped = false;
        engine_.SetProgressSink([&](double fraction) {
            told.push_back(fraction);
            stopped = stopped || c.stopsAt(fraction);
            return !stopped;
        });
        EXPECT_NE(Run(line), 0);
        EXPECT_NE(Lines().find("cancelled"), std::string::npos) << Lines();
        EXPECT_NE(Lines().find((folder / "cancelled").string()), std::string::npos) << Lines();
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(c.stopsAt(told.back())) << "told " << told.size() << " times after its stop";
        EXPECT_EQ(Entries(folder), before) << "nothing is left of the output";
        engine_.SetProgressSink([](double) { return true; });
        EXPECT_EQ(Run(line), 0) << Lines();
        fs::remove_all(folder / "cancelled");
    }
}

TEST_F(ProgressTest, AStopAnsweredOnlyOnceTheOutputIsInPlaceComesTooLate) {
    for (const std::string& line : {GridLine("late"), CoverLine("late")}) {
        engine_.SetProgressSink([](double fraction) { return fraction < 1.0; });
        EXPECT_EQ(Run(line), 0) << Lines();
        EXPECT_TRUE(fs::is_directory(fs::path(Words(line)[3]))) << line;
    }
}

TEST_F(ProgressTest, OtherLinesAFailedRunAndAnEmptiedSinkTellNothingMore) {
    const fs::path input = Grid("in", 100);
    Listen();
    EXPECT_EQ(Run("Precision Double Lowest"), 0);
    EXPECT_EQ(Run("&describe " + input.string()), 0);
    EXPECT_TRUE(reports_.empty());
    EXPECT_NE(Run("Project Grid " + input.string() + " " + (dir_ / "none" / "out").string() + " " + ToGeographic()), 0);
    // A run that fails before its first report leaves nothing to loop over, and that passes as
    // well.
    for (const Report& report : reports_) EXPECT_LT(report.fraction, 1.0) << "a failed run never ends at 1";
    reports_.clear();
    engine_.SetProgressSink({});
    const std::string output = (dir_ / "out").string();
    EXPECT_EQ(Run("Project Grid " + input.string() + " " + output + " " + ToGeographic()), 0) << Lines();
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace vel
