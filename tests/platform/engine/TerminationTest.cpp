// vel as its own process on a large grid: a termination signal during the
// run leaves nothing behind and ends vel as the signal does; after a kill
// that no handler sees, the next run in the folder clears what is left; and
// a folder made at the output's name during the run makes the run fail.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/grid/GridWriter.h"
#include "tests/platform/engine/VelProcess.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;

class TerminationTest : public ::testing::Test {
protected:
    // One input for every case: 3000 x 3000 float cells of 10 m in UTM zone 13.
    static void SetUpTestSuite() {
        // Made once for the suite, because nine million cells are slow to write; the cases only
        // read this folder's grid and projection file.
        data_ = new TempDir;
        grid::GridSpec spec;
        spec.columns = spec.rows = 3000;
        spec.cellSize = 10;
        spec.left = 400000;
        spec.top = 4500000;
        grid::GridWriter writer(data_->Path() / "dem", spec);
        std::vector<float> row(static_cast<std::size_t>(spec.columns));
        for (int r = 0; r < spec.rows; ++r) {
            // The values differ from cell to cell, so the input is no constant surface: row 0 is
            // 1000 throughout, while row 157, where the sine is nearly 1, climbs to about 3999 at
            // its last column.
            for (int c = 0; c < spec.columns; ++c) row[static_cast<std::size_t>(c)] = 1000.0f + std::sin(r * 0.01f) * c;
            writer.WriteRows(1, row.data());
        }
        writer.Finish();
        std::ofstream(data_->Path() / "togeo.prj")
            << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
               "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }

    // vel projecting the input to output at that cell size, its output
    // lines going to a file; its signals as a fresh process has them.
    pid_t StartVel(const fs::path& output, const std::string& cellSize) {
        return testing::StartVelLine("Project Grid " + (data_->Path() / "dem").string() + " " + output.string() + " " +
                                         (data_->Path() / "togeo.prj").string() + " CUBIC " + cellSize,
                                     log_);
    }
    // Waits until the run has begun writing: its hidden folder is there and,
    // when asked for, holds files.
    bool WaitForPartial(const std::string& outputName, bool withFiles = false) const {
        const std::string prefix = "." + outputName + ".partial-";
        for (int attempt = 0; attempt < 3000; ++attempt) {
            for (const auto& entry : fs::directory_iterator(dir_.Path())) {
                std::error_code ec;
                if (entry.path().filename().string().rfind(prefix, 0) == 0 &&
                    (!withFiles || !fs::is_empty(entry.path(), ec))) {
                    return true;
                }
            }
            usleep(5000);
        }
        return false;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Log() const {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static int Wait(pid_t pid) {
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }

    static TempDir* data_;
    TempDir dir_;
    // The log lies outside dir_, so Entries sees only what vel made. Its path needs data_, which
    // SetUpTestSuite has set before any fixture is built.
    fs::path log_ = data_->Path() / "vel.log";
};

TempDir* TerminationTest::data_ = nullptr;

TEST_F(TerminationTest, ATerminationSignalRemovesTheOutputBeingWrittenAndEndsVelAsTheSignalDoes) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        // At 0.00002 degrees, roughly 2 m, the output has over two hundred million cells, so the
        // run is still writing when the signal comes.
        const pid_t vel = StartVel(dir_ / "out", "0.00002");
        ASSERT_TRUE(WaitForPartial("out", true)) << c.name << ": the run never began writing\n" << Log();
        kill(vel, c.signal);
        const int status = Wait(vel);
        // The process has to die of the signal itself; a normal exit with some failure code would
        // not pass, since WIFSIGNALED is false for it.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": status " << status;
        EXPECT_EQ(Entries(), std::vector<std::string>()) << c.name;
    }
}

TEST_F(TerminationTest, AfterAKillTheNextRunInTheFolderClearsTheKilledRunsFolder) {
    const pid_t killed = StartVel(dir_ / "first", "0.00002");
    ASSERT_TRUE(WaitForPartial("first")) << Log();
    kill(killed, SIGKILL);
    Wait(killed);
    // Asserted, because the second run proves nothing about clearing unless the killed one left
    // something to clear.
    ASSERT_EQ(Entries().size(), 1u) << "a kill leaves the hidden folder";

    // The coarse cell size leaves only about a hundred thousand cells, so this run soon reaches
    // its end.
    const int status = Wait(StartVel(dir_ / "second", "0.001"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"info", "second"})) << "the grid and its workspace's tables";
}

TEST_F(TerminationTest, AnEmptyFolderMadeAtTheOutputsNameDuringTheRunMakesItFailAndStays) {
    const fs::path output = dir_ / "out";
    const pid_t vel = StartVel(output, "0.00005");
    ASSERT_TRUE(WaitForPartial("out")) << Log();
    // The name was still free when the run started, so only a look at the output's place later in
    // the run can notice this folder.
    fs::create_directory(output);
    const int status = Wait(vel);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n" << Log();
    EXPECT_NE(Log().find("something was made at the output " + fs::canonical(output).string()), std::string::npos)
        << Log();
    // The run must neither move its result into the folder nor take the folder away.
    EXPECT_TRUE(fs::is_directory(output) && fs::is_empty(output));
    EXPECT_EQ(Entries(), std::vector<std::string>{"out"});
}

}  // namespace
}  // namespace vel
