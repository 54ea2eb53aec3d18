// The engine object tells how far a Project Grid has got, on the thread that
// runs the command, from 0 to 1; a caller that sets no sink is told nothing.

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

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
        // The lambda pushes to the fixture's list without a lock, so it relies on the calls coming
        // one at a time.
        engine_.SetProgressSink(
            [this](double fraction) { reports_.push_back({fraction, std::this_thread::get_id()}); });
    }
    std::vector<Report> reports_;
};

TEST_F(ProgressTest, AProjectionTellsItsProgressFromNoughtToOneOnTheThreadThatRunsIt) {
    const fs::path input = Grid("in", 3000);
    Listen();
    const std::string output = (dir_ / "out").string();
    ASSERT_EQ(Run("Project Grid " + input.string() + " " + output + " " + ToGeographic() + " CUBIC"), 0) << Lines();
    // Three is the least that can hold 0, 1 and a step between them; it is an ASSERT because
    // front() and back() need a list that is not empty.
    ASSERT_GE(reports_.size(), 3u);
    EXPECT_EQ(reports_.front().fraction, 0.0);
    EXPECT_EQ(reports_.back().fraction, 1.0);
    std::size_t between = 0;
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        EXPECT_EQ(reports_[i].thread, std::this_thread::get_id()) << "report " << i;
        // A fraction told twice fails too, since each has to exceed the one before; the first has
        // none to compare with.
        if (i > 0) EXPECT_GT(reports_[i].fraction, reports_[i - 1].fraction) << "report " << i;
        between += reports_[i].fraction > 0 && reports_[i].fraction < 1 ? 1 : 0;
    }
    EXPECT_GE(between, 1u) << "only the ends were told";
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
