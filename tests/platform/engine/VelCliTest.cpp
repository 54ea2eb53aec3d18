/*
 * Runs the vel program as a child process and checks its exit status and printed text, first
 * through a shell and then on a terminal. Each test builds its inputs in its own temporary folder,
 * so the order of the tests does not matter. The helpers write a small grid and a projection file
 * for the tests that project, and the lock test opens the resulting grid through GDAL to tell
 * whether vel wrote one. Expected texts are matched byte for byte, so a change to the wording of
 * vel's messages has to be made here too.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <gdal_priv.h>

#include "platform/engine/grid/GridWriter.h"
#include "platform/objects/LockManager.h"

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

// QUARNET_BIN_DIR has to be defined by the build as a string, and vel has to be built there before
// these tests run.
const std::string kVel = std::string(QUARNET_BIN_DIR) + "/vel";

TEST(VelCli, OneLineOrAScriptPrintsLinesAndMessages) {
    auto result = RunCommand(kVel + " -c 'Precision Double Lowest'");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "Precision Double Lowest\n  Precision: new coverages DOUBLE, derived coverages LOWEST.\n");
    result = RunCommand(kVel + " -c 'Frobnicate now'");
    EXPECT_EQ(result.status, 1);
    // The whole output is compared, so this also shows that a line given with -c gets no "the line
    // above failed" mark. Only the exit status and the message tell of the failure.
    EXPECT_EQ(result.output, "Frobnicate now\n  Unknown command: Frobnicate\n");

    TempDir dir;
    // The lines end in CRLF, and the searches below for "&s .x 1\n" match only if the echoed line
    // has lost its carriage return. The stream is a temporary, so the file is flushed and closed
    // at the end of this statement, before vel reads it.
    std::ofstream(dir / "job.teq", std::ios::binary) << "/* Begin: Quarnet\r\n Precision Single Highest\r\n"
                                                        "PROJECT  Cover /d/r /o/r /p.prj\r\n&s .x 1\r\n/* End: Quarnet\r\n";
    result = RunCommand(kVel + " run " + ShellQuote((dir / "job.teq").string()));
    EXPECT_EQ(result.status, 1) << "the coverage line fails, the others run";
    EXPECT_NE(result.output.find("&s .x 1\n"), std::string::npos);
    EXPECT_NE(result.output.find("/o/r"), std::string::npos) << "the missing output folder is named";
    // Finding the mark between the failed line's messages and the next echoed line shows both its
    // place and that the run went on after the failure.
    EXPECT_NE(result.output.find("\nvel: the line above failed\n&s .x 1\n"), std::string::npos) << result.output;
    // A run marks each failed line right after its messages, and no other.
    const struct {
        const char* name;
        const char* script;
        const char* output;
    } runs[] = {
        {"a failed line between good ones", "Precision Double Lowest\nFrobnicate now\n&s .x 1\n",
         "Precision Double Lowest\n  Precision: new coverages DOUBLE, derived coverages LOWEST.\n"
         "Frobnicate now\n  Unknown command: Frobnicate\nvel: the line above failed\n&s .x 1\n"},
        {"two failed lines, the last without a line end", "Frobnicate now\r\n\r\nPrecision Triple",
         "Frobnicate now\n  Unknown command: Frobnicate\nvel: the line above failed\nPrecision Triple\n"
         "  Usage: PRECISION <SINGLE | DOUBLE> {HIGHEST | LOWEST | SINGLE | DOUBLE}\nvel: the line above failed\n"},
        {"no failed line", "&s .x 1\n", "&s .x 1\n"},
    };
    // Each pass truncates and reuses the same script file. In the second script the blank line
    // leaves no trace in the output, and the last line runs and is echoed with a line end although
    // the script has none there.
    for (const auto& run : runs) {
        std::ofstream(dir / "marks.vel", std::ios::binary | std::ios::trunc) << run.script;
        result = RunCommand(kVel + " run " + ShellQuote((dir / "marks.vel").string()));
        EXPECT_EQ(result.output, run.output) << run.name;
    }
    // A script that cannot be read gives 1, like a failed line, while a call without arguments
    // gives 2.
    EXPECT_EQ(RunCommand(kVel + " run /nonexistent.teq 2>/dev/null").status, 1);
    EXPECT_EQ(RunCommand(kVel + " 2>/dev/null").status, 2);
}

// Writes 600 x 600 cells of 30 m, so 18000 m a side, all holding 5. The rows are handed over one
// at a time, and the loop has to supply all 600 before Finish.
void WriteSmallGrid(const std::filesystem::path& folder) {
    vel::grid::GridWriter writer(folder, {600, 600, 30, 400000, 4500000, vel::grid::CellType::Float});
    const std::vector<float> row(600, 5.0f);
    for (int r = 0; r < 600; ++r) writer.WriteRows(1, row.data());
    writer.Finish();
}

// Writes the projection file that takes the grid above from UTM zone 13 to degrees. The file is
// closed when the statement ends, so a vel started afterwards reads it whole.
void WriteUtmToGeographic(const std::filesystem::path& file) {
    std::ofstream(file) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                           "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
}

// Tells whether GDAL can open the dataset as a raster. A missing one gives a null pointer, which
// GDALClose ignores. After the close the pointer is only compared with null.
bool GdalOpens(const std::filesystem::path& dataset) {
    GDALAllRegister();
    GDALDataset* opened = GDALDataset::Open(dataset.c_str(), GDAL_OF_RASTER, nullptr, nullptr, nullptr);
    GDALClose(opened);
    return opened != nullptr;
}

// A lock the run cannot set (another process holds the dataset) stops it
// there: nothing after it runs, no output is written, and the run fails.
// Other failing lines do not stop it.
TEST(VelCli, ARunStopsAtALockItCannotSet) {
    TempDir dir;
    WriteSmallGrid(dir / "dem");
    WriteUtmToGeographic(dir / "togeo.prj");
    const auto project = [&](const char* output) {
        return "Project Grid " + (dir / "dem").string() + " " + (dir / output).string() + " " +
               (dir / "togeo.prj").string() + " Bilinear # # #";
    };
    const auto lock = [&](const char* dataset, const char* action, const char* kind) {
        return std::string("LOCKMANAGER ") + (dir / dataset).string() + " " + action + " " + kind;
    };
    // The lock belongs to the test's process while vel runs in another, which is what makes vel's
    // own attempt fail. It has to outlive the loop below. No dataset is ever made at "held", so a
    // grid found there could only come from vel.
    ostrel::LockManager otherHolder;
    ASSERT_TRUE(otherHolder.SetLock((dir / "held").string(), ostrel::LockManager::kWrite)) << otherHolder.LastFailure();
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* output;  // the grid the run would write
        bool written;
        // A null pointer also selects the checks below: with a text, the stop message must appear
        // and no projection may be echoed.
        const char* stop;    // what vel says, or nothing when it ran to the end
    } cases[] = {
        {"a WRITE lock on a held output", {lock("held", "SET", "WRITE"), "Precision Single Highest", project("held"),
                                           lock("held", "CLEAR", "WRITE")}, "held", false,
         "vel: the line above failed\nvel: the run stops at line 1: its lock was not set"},
        {"the second of two locks", {lock("dem", "SET", "READ"), lock("held", "set", "write"), project("held"),
                                     lock("held", "CLEAR", "WRITE"), lock("dem", "CLEAR", "READ")}, "held", false,
         "vel: the run stops at line 2:"},
        {"a lock line that is not one", {lock("free", "SET", "NOSUCHKIND"), project("free")}, "free", false,
         "vel: the run stops at line 1:"},
        {"a free output, after a failing line", {"Frobnicate now", lock("free2", "SET", "WRITE"), project("free2"),
                                                 lock("free2", "CLEAR", "WRITE")}, "free2", true, nullptr},
    };
    for (const auto& c : cases) {
        std::ofstream file(dir / "job.vel", std::ios::binary | std::ios::trunc);
        for (const auto& line : c.lines) file << line << "\r\n";
        // The stream lives until the end of the pass, so without this close vel could start on a
        // script whose lines are still in the buffer.
        file.close();
        const auto result = RunCommand(kVel + " run " + ShellQuote((dir / "job.vel").string()));
        EXPECT_EQ(result.status, 1) << c.name << ": one line failed in each\n" << result.output;
        EXPECT_EQ(GdalOpens(dir / c.output), c.written) << c.name << "\n" << result.output;
        if (c.stop) {
            EXPECT_NE(result.output.find(c.stop), std::string::npos) << c.name << "\n" << result.output;
            EXPECT_EQ(result.output.find("Project Grid"), std::string::npos) << c.name << ": not even echoed";
        } else {
            EXPECT_EQ(result.output.find("vel: the run stops"), std::string::npos) << c.name << "\n" << result.output;
        }
    }
}

// The progress of a grid's and of a coverage's projection shows on the
// terminal stdout is, as GDAL's programs show it, between the line and its
// messages; nowhere when stdout is no terminal, and not with -q.
TEST(VelCli, ALinesProgressShowsOnTheTerminalOfStdoutAndNowhereElse) {
    TempDir dir;
    const auto input = dir / "dem";
    WriteSmallGrid(input);
    WriteUtmToGeographic(dir / "togeo.prj");
    std::filesystem::copy(std::filesystem::path(QUARNET_FIXTURES_DIR) / "testdata" / "cov_polygons", dir / "cover",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "cover.prj") << "INPUT\nPROJECTION UTM\nZONE 13\nDATUM NAD27\nUNITS METERS\nPARAMETERS\n"
                                        "OUTPUT\nPROJECTION GEOGRAPHIC\nDATUM WGS84\nUNITS DD\nPARAMETERS\nEND\n";
    auto grid = [&](const std::string& output) {
        return "Project Grid " + input.string() + " " + (dir / output).string() + " " + (dir / "togeo.prj").string();
    };
    auto cover = [&](const std::string& output) {
        return "Project Cover " + (dir / "cover" / "polys").string() + " " + (dir / "cover" / output).string() + " " +
               (dir / "cover.prj").string();
    };
    // The bar is matched complete, up to its closing word, so one that breaks off halfway does not
    // count as shown.
    const std::string done = "0...10...20...30...40...50...60...70...80...90...100 - done.";
    const struct {
        const char* name;
        std::vector<std::string> argv;
        // The case with false here still expects the bar, which ties it to stdout and not to
        // stderr.
        bool stderrToo;
        bool shown;
    } cases[] = {
        {"a grid", {kVel, "-c", grid("grid")}, true, true},
        {"a coverage", {kVel, "-c", cover("cover1")}, true, true},
        {"a script", {kVel, "run", (dir / "script.teq").string()}, true, true},
        {"stderr elsewhere", {kVel, "-c", grid("grid2")}, false, true},
        {"-q", {kVel, "-q", "-c", grid("grid3")}, true, false},
        {"--quiet", {kVel, "--quiet", "-c", cover("cover2")}, true, false},
    };
    // The table above holds only the script's path, so writing the file here is early enough. Each
    // line in the table and the script has an output name of its own, so no run meets the output
    // of an earlier one.
    std::ofstream(dir / "script.teq") << cover("cover3") << "\n" << grid("grid4") << "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = RunOnATerminal(c.argv, c.stderrToo);
        EXPECT_EQ(shown.status, 0) << shown.output;
        const std::size_t progress = shown.output.find(done);
        EXPECT_EQ(progress != std::string::npos, c.shown) << shown.output;
        // A missing complete bar would not rule out one that had begun, so its first characters
        // must be absent too.
        if (!c.shown) EXPECT_EQ(shown.output.find("0..."), std::string::npos) << shown.output;
        std::size_t lines = 0;
        // Counts the bars, starting from the first one found. Without any, the start is npos and
        // the count stays 0; the script with its two projections must give 2.
        for (std::size_t at = progress; at != std::string::npos; at = shown.output.find(done, at + 1)) ++lines;
        EXPECT_EQ(lines, c.shown ? (c.argv[1] == "run" ? 2u : 1u) : 0u) << "one for each line: " << shown.output;
        // The order is checked only for -c, where the last argument is the line itself and can be
        // looked up in the output. For a script it is the file's path.
        if (!c.shown || c.argv[1] != "-c") continue;
        const std::size_t echoed = shown.output.find(c.argv.back());
        const std::size_t projected = shown.output.find(" projected to ");
        EXPECT_LT(echoed, progress) << "the line first, then its progress";
        EXPECT_LT(progress, projected) << "and then its messages: " << shown.output;
    }
    // The folder for the output does not exist, so the line fails before any progress is printed,
    // even on a terminal.
    const auto failed = RunOnATerminal({kVel, "-c", grid("no/such/folder")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output.find("0..."), std::string::npos) << "nothing warped: " << failed.output;

    // With stderr joined to the pipe, a bar sent to either stream would be caught.
    const auto piped = RunCommand(kVel + " -c " + ShellQuote(grid("piped")) + " 2>&1");
    EXPECT_EQ(piped.status, 0) << piped.output;
    EXPECT_EQ(piped.output.find("0..."), std::string::npos) << piped.output;
}

}  // namespace
}  // namespace quarnet::testing
