// Projected coverages and their workspace's info folder under concurrent
// runs and killed runs: vel as processes of its own, two writing into one
// workspace at once, and runs ended by SIGTERM or SIGKILL at several moments.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/engine/CoverTestSupport.h"
#include "tests/support/OgrReadBack.h"
#include "tests/support/TempDir.h"
#include "tools/coverage/SyntheticCoverage.h"

// Runs the vel binary as child processes and judges each run only by its exit status and by what
// it leaves on disk. A test builds a command with Line, starts it with StartVel and collects it
// with Wait; only then does it read info/arc.dir, list hidden entries or open the output with
// GDAL. The fixture copies the sample into a fresh temporary folder, so the state the runs contend
// for is that one workspace and its arc.dir. ExpectWholeOrNothing ties the two halves together:
// the output folder and its registered tables.
extern char** environ;

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::ReadLayersWithGdal;
using quarnet::testing::TempDir;
using namespace vel::testing;

const std::string kVel = std::string(QUARNET_BIN_DIR) + "/vel";

// Returns as soon as the child is started, so two runs can overlap; the caller has to pass the pid
// to Wait to learn the result and reap the child.
pid_t StartVel(const std::string& line) {
    const std::vector<std::string> words = {kVel, "-c", line};
    std::vector<char*> argv;
    // The pointers refer to the strings in words, which is complete and const before this loop, so
    // they stay valid through the spawn call.
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is discarded; standard error is inherited, so a failing run's messages
    // there still reach the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, kVel.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal arriving in the test process can interrupt waitpid, which is no reason to stop
    // waiting. The raw status is returned, so 0 means a normal exit with code 0.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

struct ArcDirRecord {
    std::string name;
    bool active;
};

// Every record of arc.dir; a test failure unless the file is whole records.
std::vector<ArcDirRecord> ReadArcDir(const fs::path& workspace) {
    std::ifstream in(workspace / "info" / "arc.dir", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size() % 380, 0u) << "arc.dir is whole records";
    std::vector<ArcDirRecord> records;
    // Reads whole records only: 800 bytes would give the records at 0 and 380, and the 40 bytes
    // left over are reported by the check above.
    for (std::size_t offset = 0; offset + 380 <= bytes.size(); offset += 380) {
        std::string name = bytes.substr(offset, 32);
        // Strips the blank padding of the 32-byte name. For an all-blank name the search gives
        // npos, and npos + 1 wraps to 0, which leaves an empty name.
        name = name.substr(0, name.find_last_not_of(' ') + 1);
        records.push_back({name, bytes[offset + 62] == 0 && bytes[offset + 63] == 0});
    }
    return records;
}

// Callers end the prefix with a dot, so that "A1." cannot match a table of a coverage named A10.
// Being a set, the result hides duplicates; a test that cares about them must count records.
std::set<std::string> ActiveNamesStartingWith(const fs::path& workspace, const std::string& prefix) {
    std::set<std::string> names;
    for (const ArcDirRecord& record : ReadArcDir(workspace)) {
        if (record.active && record.name.rfind(prefix, 0) == 0) names.insert(record.name);
    }
    return names;
}

std::set<std::string> TablesOf(const std::string& cover) {
    return {cover + ".BND", cover + ".PAT", cover + ".TIC"};
}

// Looks at the top level of the workspace only, not inside info or the coverages.
std::vector<std::string> HiddenEntries(const fs::path& workspace) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(workspace)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') hidden.push_back(name);
    }
    return hidden;
}

class CoverOutputSafetyTest : public ::testing::Test {
protected:
    CoverOutputSafetyTest() {
        workspace_ = CopySampleWorkspace("cov_polygons", temp_.Path());
        prj_ = (temp_ / "p.prj").string();
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a child process opens it.
        std::ofstream(prj_) << ProjectionFileText(kUtm13Nad27, kGeographicWgs84);
    }

    std::string Line(const std::string& input, const std::string& output) const {
        return "Project Cover " + (workspace_ / input).string() + " " + (workspace_ / output).string() + " " + prj_;
    }

    // A polygon coverage large enough that a run lasts a while.
    void MakeLargeInput() {
        // The first two numbers are the cells along each side: 150 by 150 gives the 22,500
        // polygons that the kill test expects back.
        quarnet::tools::WritePolygonCoverage(workspace_ / "cells", {150, 150, 12, 20, coverage::Precision::Single});
    }

    // After any end of a run: the output and its tables are there together, or neither is.
    void ExpectWholeOrNothing(const std::string& output, const std::string& cover, std::size_t polygons) {
        const bool present = fs::exists(workspace_ / output);
        const std::set<std::string> tables = ActiveNamesStartingWith(workspace_, cover + ".");
        if (!present) {
            EXPECT_TRUE(tables.empty()) << output << " is missing but " << tables.size() << " of its tables are registered";
            return;
        }
        EXPECT_EQ(tables, TablesOf(cover)) << output;
        // Counting the polygons catches an output folder that exists but was cut short.
        EXPECT_EQ(ReadLayersWithGdal(workspace_ / output).at("PAL").features.size(), polygons) << output;
    }

    TempDir temp_;
    fs::path workspace_;
    std::string prj_;
};

TEST_F(CoverOutputSafetyTest, TwoRunsIntoOneWorkspaceAtOnceBothRegisterTheirTables) {
    const std::vector<ArcDirRecord> before = ReadArcDir(workspace_);
    for (int round = 1; round <= 4; ++round) {
        const std::string a = "a" + std::to_string(round), b = "b" + std::to_string(round);
        // Both runs are started before either is waited for, so that their updates of arc.dir can
        // overlap.
        const pid_t first = StartVel(Line("polys", a));
        const pid_t second = StartVel(Line("polys", b));
        ASSERT_EQ(Wait(first), 0) << a;
        ASSERT_EQ(Wait(second), 0) << b;
        EXPECT_EQ(ActiveNamesStartingWith(workspace_, "A" + std::to_string(round) + "."), TablesOf("A" + std::to_string(round)));
        EXPECT_EQ(ActiveNamesStartingWith(workspace_, "B" + std::to_string(round) + "."), TablesOf("B" + std::to_string(round)));
        for (const std::string& output : {a, b}) {
            const auto layers = ReadLayersWithGdal(workspace_ / output);
            ASSERT_EQ(layers.at("PAL").features.size(), 3u) << output;
            std::string cover = output;
            // Table and item names carry the coverage name in upper case. The cast to unsigned
            // char is needed because toupper is undefined for negative values.
            for (char& c : cover) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(layers.at("PAL").features[0].fields.at(cover + "-ID"), "1") << "GDAL joins " << output << "'s PAT";
        }
    }
    const std::vector<ArcDirRecord> after = ReadArcDir(workspace_);
    // Four rounds of two runs with three tables each add 24 records. If one run overwrote the
    // other's update, or registered a table twice, the total would differ.
    ASSERT_EQ(after.size(), before.size() + 4 * 2 * 3);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].name, before[i].name) << "the sample's own tables stay";
}

// The workspace's info folder held locked as a registration holds it: a run
// writes its output whole, then waits for the lock before it puts the output
// in place, so that it cannot end while the test holds it.
class HeldInfoFolder {
public:
    explicit HeldInfoFolder(const fs::path& workspace)
        : fd_(::open((workspace / "info").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0) << workspace / "info";
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~HeldInfoFolder() { Release(); }
    HeldInfoFolder(const HeldInfoFolder&) = delete;
    HeldInfoFolder& operator=(const HeldInfoFolder&) = delete;

    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Whether the process has ended, without reaping it.
bool Ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits until reached() holds; false when the run ended first, or after a
// minute, far longer than a run takes, so that a fault fails instead of hanging.
template <typename Reached>
bool WaitWhileItRuns(pid_t run, Reached reached) {
    for (int tries = 0; tries < 12000; ++tries) {
        if (reached()) return true;
        if (Ended(run)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Whether the process waits for an flock, as /proc/locks tells its waiters.
bool WaitsForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    const std::string waiter = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("-> FLOCK") != std::string::npos && line.find(waiter) != std::string::npos) return true;
    }
    return false;
}

enum class Moment { Writing, WaitingToRegister };

struct KillCase {
    int signal;
    Moment moment;
};

class CoverKillTest : public CoverOutputSafetyTest, public ::testing::WithParamInterface<KillCase> {};

// A run ended while it writes its output, or once the output is written and
// it waits to register it, leaves neither the output nor its tables, arc.dir
// stays whole, and the next run completes. The test holds the info folder, so
// the run is still going when the signal comes.
TEST_P(CoverKillTest, AKilledRunLeavesTheOutputWholeOrNotAtAll) {
    const KillCase& c = GetParam();
    MakeLargeInput();
    HeldInfoFolder held(workspace_);
    const pid_t run = StartVel(Line("cells", "out"));
    const bool reached = WaitWhileItRuns(run, [&] {
        return c.moment == Moment::Writing ? !HiddenEntries(workspace_).empty() : WaitsForALock(run);
    });
    ::kill(run, c.signal);
    const int status = Wait(run);
    held.Release();
    ASSERT_TRUE(reached) << "the run ended, status " << status << ", before the moment of the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "the run ended by the signal, status " << status;
    EXPECT_FALSE(fs::exists(workspace_ / "out"));
    ExpectWholeOrNothing("out", "OUT", 150 * 150);
    if (c.signal != SIGKILL) EXPECT_EQ(HiddenEntries(workspace_), std::vector<std::string>{}) << "nothing half-made is left";

    // The next run in the workspace clears what a kill left and completes.
    const pid_t next = StartVel(Line("cells", "again"));
    EXPECT_EQ(Wait(next), 0);
    ExpectWholeOrNothing("again", "AGAIN", 150 * 150);
    EXPECT_TRUE(fs::exists(workspace_ / "again"));
    EXPECT_EQ(HiddenEntries(workspace_), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Moments, CoverKillTest,
                         ::testing::Values(KillCase{SIGTERM, Moment::Writing}, KillCase{SIGTERM, Moment::WaitingToRegister},
                                           KillCase{SIGKILL, Moment::Writing}, KillCase{SIGKILL, Moment::WaitingToRegister}),
                         [](const auto& info) {
                             return std::string(info.param.signal == SIGKILL ? "kill" : "term") +
                                    (info.param.moment == Moment::Writing ? "_while_writing" : "_waiting_to_register");
                         });

}  // namespace
}  // namespace vel
