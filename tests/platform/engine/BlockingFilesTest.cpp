// vel as its own process, where another user of a shared workspace put a
// FIFO in place of a file the run reads, or holds the workspace's info
// folder locked: the run never waits on the FIFO, refuses it naming it, and
// a run waiting for the lock ends at once on a termination signal.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/engine/CoverTestSupport.h"
#include "tests/platform/engine/GeneratedGrid.h"
#include "tests/platform/engine/VelProcess.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;
using namespace vel::testing;

// Far beyond what any of these runs takes: a run still going then waits for good.
constexpr int kPatienceSeconds = 60;

class BlockingFilesTest : public ::testing::Test {
protected:
    BlockingFilesTest() {
        workspace_ = CopySampleWorkspace("cov_polygons", temp_.Path());
        prj_ = (temp_ / "p.prj").string();
        std::ofstream(prj_) << ProjectionFileText(kUtm13Nad27, kGeographicWgs84);
    }

    pid_t Start(const std::string& line) { return StartVelLine(line, log_); }

    // The run's status once it has ended; none (and the run killed) when it is still waiting.
    static std::optional<int> Ended(pid_t pid) {
        for (int tick = 0; tick < kPatienceSeconds * 100; ++tick) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return status;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }

    std::string Log() const {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string CoverLine(const std::string& output) const {
        return "Project Cover " + (workspace_ / "polys").string() + " " + (workspace_ / output).string() + " " + prj_;
    }

    bool NothingHidden() const {
        for (const auto& entry : fs::directory_iterator(workspace_)) {
            if (entry.path().filename().string()[0] == '.' && entry.path().filename() != ".polys.lock") return false;
        }
        return true;
    }

    TempDir temp_;
    fs::path workspace_;
    std::string prj_;
    fs::path log_ = temp_ / "vel.log";
};

TEST_F(BlockingFilesTest, AFifoInPlaceOfAFileTheRunReadsIsRefusedByNameNeverWaitedOn) {
    // In a workspace of its own: GDAL reads the input's info folder too.
    fs::create_directory(temp_ / "grids");
    const fs::path grid = WriteGeneratedGrid(temp_ / "grids" / "dem", {40, 30, 30, 400000, 4500000, grid::CellType::Float},
                                             [](int r, int c) { return static_cast<float>(r + c); }, {});
    std::ofstream(grid / "prj.adf") << "Projection    UTM\nZone          13\nDatum         NAD27\nUnits         METERS\n"
                                       "Parameters\n";
    const fs::path arcDir = workspace_ / "info" / "arc.dir";
    const struct {
        const char* name;
        fs::path fifo;
        std::string line;
        bool ends;  // with rc 0: the grid is complete, its tables not registered
        std::string says;
    } cases[] = {
        {"the output workspace's arc.dir, for a coverage", arcDir, CoverLine("out"), false,
         arcDir.string() + " is not a regular file but a FIFO"},
        {"the output workspace's arc.dir, for a grid", arcDir,
         "Project Grid " + grid.string() + " " + (workspace_ / "geo").string() + " " + prj_ + " NEAREST", true,
         arcDir.string() + " is not a regular file but a FIFO"},
        {"the input workspace's arc.dir", temp_ / "grids" / "info" / "arc.dir",
         "Project Grid " + grid.string() + " " + (workspace_ / "geo2").string() + " " + prj_ + " NEAREST", false,
         "the info folder " + (temp_ / "grids" / "info").string() + " holds arc.dir, which is not a regular file but a FIFO"},
        {"the input grid's prj.adf", grid / "prj.adf",
         "Project Grid " + grid.string() + " " + (workspace_ / "geo2").string() + " " + prj_ + " NEAREST", false,
         "the input grid " + grid.string() + " holds prj.adf, which is not a regular file but a FIFO"},
    };
    for (const auto& c : cases) {
        const fs::path saved = c.fifo.string() + ".saved";
        fs::create_directories(c.fifo.parent_path());
        const bool had = fs::exists(c.fifo);
        if (had) fs::rename(c.fifo, saved);
        ASSERT_EQ(mkfifo(c.fifo.c_str(), 0666), 0) << c.name;
        const std::optional<int> status = Ended(Start(c.line));
        fs::remove(c.fifo);
        if (had) fs::rename(saved, c.fifo);
        ASSERT_TRUE(status) << c.name << ": the run waited on the FIFO\n" << Log();
        EXPECT_TRUE(WIFEXITED(*status) && (WEXITSTATUS(*status) == 0) == c.ends) << c.name << ": " << *status << "\n"
                                                                                  << Log();
        EXPECT_NE(Log().find(c.says), std::string::npos) << c.name << "\n" << Log();
        EXPECT_TRUE(NothingHidden()) << c.name;
    }
    EXPECT_FALSE(fs::exists(workspace_ / "out"));
    EXPECT_TRUE(fs::exists(workspace_ / "geo" / "hdr.adf")) << "the grid itself is complete";
    EXPECT_FALSE(fs::exists(workspace_ / "geo2"));
}

// Linux x86-64's number of flock(2), as /proc/PID/syscall shows the call a process waits in.
constexpr long kFlockCall = 73;

bool WaitsInFlock(pid_t pid) {
    for (int tick = 0; tick < kPatienceSeconds * 100; ++tick) {
        std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
        long number = -1;
        if (syscall >> number && number == kFlockCall) return true;
        usleep(10000);
    }
    return false;
}

TEST_F(BlockingFilesTest, ARunWaitingForTheInfoFolderEndsAtOnceOnATerminationSignal) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the system call number is Linux x86-64's";
#endif
    const int info = ::open((workspace_ / "info").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(info, LOCK_EX), 0);
    const pid_t vel = Start(CoverLine("out"));
    const bool waiting = WaitsInFlock(vel);
    kill(vel, SIGTERM);
    const std::optional<int> status = Ended(vel);
    ::close(info);
    ASSERT_TRUE(waiting) << "the run never waited for the lock\n" << Log();
    ASSERT_TRUE(status) << "SIGTERM did not end a run waiting for the lock";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_TRUE(NothingHidden()) << "the output being written is removed";
    EXPECT_FALSE(fs::exists(workspace_ / "out"));
}

}  // namespace
}  // namespace vel
