/*
 * Runs the quarnet program on real grids on this machine and checks its exit status, its messages
 * and what it leaves on disk. The fixture makes a temporary folder that holds the registry, the
 * state and a projection file, and passes the first two on through the environment that every
 * started program inherits. Most tests wait for one command to end. Those on locks and
 * interruption start the program in the background and watch the folder for its partial output
 * before they act, so they depend on the run lasting long enough. Status 0 means success, 1 an end
 * with warnings and 2 a refusal.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/engine/grid/GridWriter.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

// POSIX leaves it to the program to declare this. posix_spawn needs it to hand the variables set
// by the fixture to the child.
extern char** environ;

namespace quarnet::testing {
namespace {

namespace fs = std::filesystem;

class RunCli : public ::testing::Test {
protected:
    // The variables are set in the test process itself, so that commands run through the shell and
    // those spawned directly both inherit them. The last argument, 1, replaces values left by an
    // earlier test, whose folder was another one.
    RunCli() {
        setenv("ZANDREL_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
        // Member initializers run before the constructor's body, so prj_ already holds its path.
        // The file asks for a projection from UTM zone 13 to geographic degrees.
        std::ofstream(prj_) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                               "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    }
    // Only builds the command line, so a caller can add its own redirections before running it.
    // Empty standard input keeps the program from waiting for an answer.
    std::string Quarnet(const std::string& args) const {
        return std::string(QUARNET_BIN_DIR) + "/quarnet " + args + " </dev/null";
    }
    // Writes a square grid of 30 metre cells with its upper left corner at 400000, 4500000, and
    // returns its folder. A size of 200 covers 6000 metres each way, so it reaches east to 430
    // hundred less 240, that is 406000. Projection text is stored only if given; otherwise the
    // grid says nothing of its own projection.
    fs::path MakeUtmGrid(const std::string& name, int size, const std::string& prjAdf = "") const {
        vel::grid::GridSpec spec;
        spec.columns = spec.rows = size;
        spec.cellSize = 30;
        spec.left = 400000;
        spec.top = 4500000;
        const fs::path folder = dir_ / name;
        vel::grid::GridWriter writer(folder, spec);
        if (!prjAdf.empty()) writer.SetProjectionText(prjAdf);
        // All cells hold 7.25, so one row buffer can be written again for every row and even the
        // largest grid needs little memory here.
        std::vector<float> row(static_cast<std::size_t>(size), 7.25f);
        for (int r = 0; r < size; ++r) writer.WriteRows(1, row.data());
        // Completes the grid, so the folder is ready for a run when its path is returned.
        writer.Finish();
        return folder;
    }

    TempDir dir_;
    fs::path prj_ = dir_ / "togeo.prj";
};

TEST_F(RunCli, ProjectsARealGridAndReportsIt) {
    const fs::path input = MakeUtmGrid("dem", 200);
    const fs::path output = dir_ / "demgeo";
    const auto result = RunCommand(Quarnet("run --type Grid --in " + input.string() + " --out " + output.string() +
                                           " --prj " + prj_.string() + " --method Bilinear 2>/dev/null"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(fs::exists(output / "hdr.adf"));
    EXPECT_NE(result.output.find("Project Grid " + input.string() + " " + output.string() + " " + prj_.string() +
                                 " Bilinear # # #"),
              std::string::npos)
        << result.output;

    // Leaves out the method this time, which is not what stops it: the message must speak of the
    // output that the first run made.
    const auto again = RunCommand(Quarnet("run --type Grid --in " + input.string() + " --out " + output.string() +
                                          " --prj " + prj_.string() + " 2>/dev/null"));
    EXPECT_EQ(again.status, 2) << "the output exists now";
    EXPECT_NE(again.output.find("already exists"), std::string::npos) << again.output;
    // Gives neither an output nor a projection file, so there is no complete request to run.
    EXPECT_EQ(RunCommand(Quarnet("run --type Grid --in " + input.string() + " 2>/dev/null")).status, 2);

    // The run, and only it (the refused ones ran nothing), is in the user's history.
    const auto history = RunCommand(Quarnet("history"));
    EXPECT_EQ(history.status, 0);
    // The first and the last hit being at the same place means that there is no second successful
    // entry. The request's own text is looked for next, to show that the run was recorded.
    EXPECT_EQ(history.output.rfind("  local  succeeded  "), history.output.find("  local  succeeded  ")) << history.output;
    EXPECT_NE(history.output.find("\n    Project Grid " + input.string() + " " + output.string()), std::string::npos)
        << history.output;
}

TEST_F(RunCli, TwoRunsOnOneOutputOneProjectsTheOtherIsRefusedByItsLock) {
    // A grid of 2500 by 2500 cells, with cubic resampling to a small cell size, keeps the first
    // run busy while the second one starts.
    const fs::path input = MakeUtmGrid("big", 2500);
    const fs::path output = dir_ / "shared";
    const std::string args = "run --type Grid --in " + input.string() + " --out " + output.string() + " --prj " +
                             prj_.string() + " --method Cubic --cellsize 0.0002";
    pid_t first = 0;
    const std::string firstLine = Quarnet(args) + " >/dev/null 2>&1";
    // posix_spawn takes pointers to non-const characters, hence the casts. firstLine is a named
    // variable because the array only points into its text, which must live until the call is
    // done.
    char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(firstLine.c_str()), nullptr};
    // Spawned rather than run through RunCommand, which returns the finished command's output,
    // because this run has to go on while the second is tried.
    ASSERT_EQ(posix_spawn(&first, "/bin/sh", nullptr, nullptr, argv, environ), 0);
    // The first run builds its output only once it holds its locks. (Probing
    // the lock itself would race with the run taking it.)
    bool building = false;
    // Looks up to 3000 times with a pause of 10 milliseconds, about 30 seconds in all, and stops
    // early once the partial folder appears.
    for (int i = 0; i < 3000 && !building; ++i) {
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            // rfind with position 0 tests for a name that begins with the prefix. The rest of the
            // name is left open.
            building |= entry.path().filename().string().rfind(".shared.partial-", 0) == 0;
        }
        if (!building) usleep(10000);
    }
    ASSERT_TRUE(building) << "the first run never started";
    // Uses exactly the same arguments while the first run is still building. The finished output
    // does not exist yet, so the refusal has to come from the lock.
    const auto second = RunCommand(Quarnet(args) + " 2>/dev/null");
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.output.find("Unable to establish a WRITE lock on the following data:"), std::string::npos)
        << second.output;
    int status = 0;
    // Collects the first run before the test ends, both to learn its status and so that it is no
    // longer writing when the temporary folder is removed.
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(output / "hdr.adf"));
}

// Every field passes the dialog's checks before anything runs; no argument
// can spill into the next word of the request.
TEST_F(RunCli, EveryFieldIsCheckedAsTheDialogChecksItBeforeAnythingRuns) {
    const fs::path input = MakeUtmGrid("dem", 20);
    const std::string in = input.string(), prj = prj_.string(), out = (dir_ / "out").string();
    // One argument holding what looks like an input, an output and a projection file separated by
    // tabs. If it were pasted unchecked into the request, its parts would be read as separate
    // words.
    const std::string tabbed = in + "\t" + (dir_ / "other").string() + "\t" + prj;
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"a tab in the input", {"--in", tabbed, "--out", out, "--prj", prj}, "control character: " },
        {"a line break in the output", {"--in", in, "--out", out + "\nx", "--prj", prj}, "control character: "},
        {"a quote in the output", {"--in", in, "--out", (dir_ / "o\"x").string(), "--prj", prj}, "quotation mark"},
        {"a star in the output", {"--in", in, "--out", (dir_ / "o*x").string(), "--prj", prj}, "'*'"},
        {"a leading minus", {"--in", in, "--out", (dir_ / "-o").string(), "--prj", prj}, "'-'"},
        {"a hidden output", {"--in", in, "--out", (dir_ / ".o").string(), "--prj", prj}, "begin with a period"},
        {"an output inside the input grid", {"--in", in, "--out", (input / "inner").string(), "--prj", prj},
         "Invalid entry."},
        {"a coverage type for a grid", {"--type", "Cover", "--in", in, "--out", out, "--prj", prj}, "is not a valid"},
        {"an unknown method", {"--in", in, "--out", out, "--prj", prj, "--method", "Sharpest"}, "no resampling method"},
        {"a cell size that is no number", {"--in", in, "--out", out, "--prj", prj, "--cellsize", "abc"}, "Cell size"},
        {"an X register without Y", {"--in", in, "--out", out, "--prj", prj, "--x", "10"}, "Y"},
        {"a projection file the dialog refuses", {"--in", in, "--out", out, "--prj", (dir_ / "nounits.prj").string()},
         "units have not been specified"},
    };
    // Neither section names its units, which is what the last case expects to be told. The file
    // must be written before the loop runs, as the table holds only its path.
    std::ofstream(dir_ / "nounits.prj") << "INPUT\nPROJECTION UTM\nZONE 13\nDATUM NAD83\nPARAMETERS\n"
                                           "OUTPUT\nPROJECTION GEOGRAPHIC\nDATUM NAD83\nPARAMETERS\nEND\n";
    for (const auto& c : cases) {
        std::vector<std::string> args = {std::string(QUARNET_BIN_DIR) + "/quarnet", "run"};
        // Adds the Grid type unless the case brings its own, so the coverage case does not end up
        // with two types.
        if (std::find(c.args.begin(), c.args.end(), "--type") == c.args.end()) {
            args.insert(args.end(), {"--type", "Grid"});
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string line;
        // Quotes each argument, so that tabs, line breaks, stars and quotation marks reach the
        // program as they are and are not taken up by the shell.
        for (const auto& arg : args) line += ShellQuote(arg) + " ";
        const auto result = RunCommand(line + "</dev/null 2>&1");
        EXPECT_EQ(result.status, 2) << c.name << "\n" << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << c.name << "\n" << result.output;
        EXPECT_NE(result.output.find("nothing was run"), std::string::npos) << c.name << "\n" << result.output;
        // A run that goes ahead prints its request, so the absence of this text shows that the
        // checks came first.
        EXPECT_EQ(result.output.find("Project Grid"), std::string::npos) << c.name << ": no request was sent";
    }
    // Only the input grid, the registry, the projection files and names beginning with a period
    // may remain. An output called out, made by any of the cases, would be reported here.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "dem" || name == "registry" || name.find(".prj") != std::string::npos ||
                    name.rfind(".", 0) == 0)
            << "left behind: " << name;
    }
    EXPECT_FALSE(fs::exists(input / "inner"));
    // The loop above lets every name with a leading period pass, so the hidden output and its lock
    // file, which has a second period, are looked for by name.
    EXPECT_FALSE(fs::exists(dir_ / ".o")) << "the hidden output was made";
    EXPECT_FALSE(fs::exists(dir_ / "..o.lock")) << "the hidden output was locked";
}

// Ctrl+C during a run removes the output being written; the run ends as the
// signal ends a program, so the shell sees the interruption.
TEST_F(RunCli, AnInterruptedRunLeavesNoOutputBehind) {
    // The cell size below is a tenth of the one in the lock test, which makes about a hundred
    // times as many cells, so the run is still writing when the signal comes.
    const fs::path input = MakeUtmGrid("big", 2500);
    const fs::path output = dir_ / "geo";
    const std::string quarnet = std::string(QUARNET_BIN_DIR) + "/quarnet";
    // Started without a shell in between, so the process ID is the program's own: the signal goes
    // straight to it, and waitpid reports how it ended. The list must end with a null pointer.
    const char* argv[] = {quarnet.c_str(), "run", "--type", "Grid", "--in", input.c_str(), "--out", output.c_str(),
                          "--prj", prj_.c_str(), "--method", "Cubic", "--cellsize", "0.00002", nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // Opens the null device on each standard stream in the child, for reading on standard
        // input and for writing on the others. The final 0 is a file mode, which matters only when
        // a file is created.
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across a spawn. If the tests themselves run with SIGINT
    // ignored, as background jobs of a shell may, the program would otherwise inherit that and the
    // signal would do nothing.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &interrupt);  // as a terminal's foreground program has it
    // The signal set takes effect only with this flag.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t run = 0;
    ASSERT_EQ(posix_spawn(&run, quarnet.c_str(), &files, &attributes, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    bool writing = false;
    // Waits up to about 15 seconds, 3000 times 5 milliseconds. The folder must also hold
    // something, so that the interruption comes when there is output to clear away and not just an
    // empty folder.
    for (int i = 0; i < 3000 && !writing; ++i) {
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            std::error_code ec;
            writing |= entry.path().filename().string().rfind(".geo.partial-", 0) == 0 && !fs::is_empty(entry, ec);
        }
        if (!writing) usleep(5000);
    }
    ASSERT_TRUE(writing) << "the run never began writing";
    kill(run, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    // WIFSIGNALED is true only if the signal itself ended the process. A handler that cleaned up
    // and then called exit, even with 130, would fail this.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
    EXPECT_FALSE(fs::exists(output));
    // No partial folder may remain under any name, in addition to the finished output being
    // absent.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
    }
}

// Each request's progress shows on the terminal stdout is, as GDAL's
// programs show theirs, after the message naming the request and before the
// run's messages; nowhere when stdout is no terminal, and not with -q.
TEST_F(RunCli, EachRequestsProgressShowsOnTheTerminalOfStdoutAndNowhereElse) {
    const fs::path input = MakeUtmGrid("dem", 300);
    const std::string quarnet = std::string(QUARNET_BIN_DIR) + "/quarnet";
    // Builds the arguments for one request. They are a list and not a shell line because the
    // program is started on a terminal of its own.
    auto single = [&](const std::string& output) {
        return std::vector<std::string>{quarnet, "run", "--type", "Grid", "--in", input.string(), "--out",
                                        (dir_ / output).string(), "--prj", prj_.string()};
    };
    // Writes a batch script with two requests, whose outputs are the given name followed by a and
    // b, and returns the arguments to run it. The name must differ between cases, or the outputs
    // of an earlier one would be in the way.
    auto script = [&](const std::string& name) {
        std::string block = "/* Begin: Quarnet\r\n/* BAT script created with Zandrel for tool: Quarnet\r\n"
                            "/* Editing this file may make it unreadable to the Zandrel\r\n Precision Single Highest\r\n";
        for (const char* row : {"a", "b"}) {
            block += "PROJECT Grid " + input.string() + " " + (dir_ / (name + row)).string() + " " + prj_.string() +
                     " Bilinear # # #\r\n";
        }
        std::ofstream(dir_ / (name + ".teq"), std::ios::binary) << block << "/* End: Quarnet\r\n";
        return std::vector<std::string>{quarnet, "run", "--script", (dir_ / (name + ".teq")).string()};
    };
    auto with = [](std::vector<std::string> argv, const char* option) {
        // Position 2 is just after the program and the word run, so the option comes before the
        // others. The list is taken by value, and the caller's stays as it was.
        argv.insert(argv.begin() + 2, option);
        return argv;
    };
    // A complete bar as GDAL draws it. Counting whole bars tells one finished request from two.
    const std::string done = "0...10...20...30...40...50...60...70...80...90...100 - done.";
    // The flag stderrToo puts standard error on the terminal as well. With it off, the bar still
    // shows but the label does not, which tells that the label goes to standard error and the bar
    // to standard output.
    const struct {
        const char* name;
        std::vector<std::string> argv;
        bool stderrToo;
        std::size_t bars;
        bool labels;
    } cases[] = {
        {"one request", single("one"), true, 1, true},
        {"a batch of two", script("batch"), true, 2, true},
        {"stderr elsewhere", single("two"), false, 1, false},
        {"-q", with(single("three"), "-q"), true, 0, false},
        {"--quiet, a batch", with(script("quiet"), "--quiet"), true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = RunOnATerminal(c.argv, c.stderrToo);
        EXPECT_EQ(shown.status, 0) << shown.output;
        std::size_t bars = 0;
        for (std::size_t at = shown.output.find(done); at != std::string::npos; at = shown.output.find(done, at + 1)) {
            ++bars;
        }
        EXPECT_EQ(bars, c.bars) << shown.output;
        // Searches for the start of a bar too, since a bar that began but never finished would not
        // be counted above.
        if (c.bars == 0) EXPECT_EQ(shown.output.find("0..."), std::string::npos) << shown.output;
        const std::size_t label = shown.output.find("Processing request...");
        EXPECT_EQ(label != std::string::npos, c.labels) << shown.output;
        // The quiet cases have no bar, so there is no order to check.
        if (c.bars == 0) continue;
        const std::size_t bar = shown.output.find(done);
        EXPECT_LT(bar, shown.output.find("Project Grid ")) << "the run's messages come after: " << shown.output;
        if (c.labels) EXPECT_LT(label, bar) << shown.output;
    }
    // Here both streams go into a pipe and neither is a terminal, so no part of a bar may appear
    // in the output.
    const auto piped = RunCommand(Quarnet("run --type Grid --in " + input.string() + " --out " +
                                          (dir_ / "piped").string() + " --prj " + prj_.string() + " 2>&1"));
    EXPECT_EQ(piped.status, 0) << piped.output;
    EXPECT_EQ(piped.output.find("0..."), std::string::npos) << piped.output;
}

// The output's folder is resolved once: the lock is taken, and the grid is
// written, where the link leads, not beside the link.
TEST_F(RunCli, AnOutputNamedThroughALinkIsLockedAndWrittenWhereTheLinkLeads) {
    const fs::path input = MakeUtmGrid("dem", 30);
    fs::create_directories(dir_ / "real" / "sub");
    // The link sits beside real but leads to real/sub. Followed on disk, link/../geo is therefore
    // real/geo, while striking out link and the two periods as text would give geo beside the
    // link.
    fs::create_directory_symlink(dir_ / "real" / "sub", dir_ / "link");
    const auto result = RunCommand(Quarnet("run --type Grid --in " + input.string() + " --out " +
                                           (dir_ / "link" / ".." / "geo").string() + " --prj " + prj_.string() +
                                           " 2>/dev/null"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(fs::exists(dir_ / "real" / "geo" / "hdr.adf"));
    // The lock file stays after the run, next to the output and named after it, so its place shows
    // which folder was locked.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "real" / ".geo.lock"));
    EXPECT_FALSE(fs::exists(dir_ / "geo"));
    EXPECT_FALSE(fs::exists(dir_ / ".geo.lock"));
}

// The engine's warning that the INPUT section does not describe the grid
// makes the run end with warnings; the output is there all the same.
TEST_F(RunCli, AnInputSectionThatDoesNotDescribeTheGridEndsWithWarnings) {
    // The grid says zone 13 in both cases, and only the zone in the projection file's INPUT
    // section changes. Zone 13 agrees and gives 0, zone 14 does not and gives 1.
    const struct {
        const char* name;
        const char* zone;
        int status;
    } cases[] = {{"the grid's own zone", "13", 0}, {"another zone", "14", 1}};
    for (const auto& c : cases) {
        // The zone is part of each name, so the two cases do not meet each other's grids and
        // outputs. The text passed last becomes the grid's own projection, without which there
        // would be nothing to compare the INPUT section with.
        const fs::path input = MakeUtmGrid(std::string("dem") + c.zone, 50,
                                           "Projection    UTM\nZone          13\nDatum         NAD83\n"
                                           "Units         METERS\nParameters\n");
        const fs::path prj = dir_ / (std::string("zone") + c.zone + ".prj");
        std::ofstream(prj) << "INPUT\nPROJECTION UTM\nZONE " << c.zone << "\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                           << "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
        const fs::path output = dir_ / (std::string("geo") + c.zone);
        const auto result = RunCommand(Quarnet("run --type Grid --in " + input.string() + " --out " + output.string() +
                                               " --prj " + prj.string() + " 2>/dev/null"));
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.output;
        // Compares two truth values, so the warning must be there when status 1 is expected and
        // must be absent when 0 is.
        EXPECT_EQ(result.output.find("Warning: the input grid ") != std::string::npos, c.status == 1)
            << c.name << "\n" << result.output;
        EXPECT_TRUE(fs::exists(output / "hdr.adf")) << c.name;
    }
}

}  // namespace
}  // namespace quarnet::testing
