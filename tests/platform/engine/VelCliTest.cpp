#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/engine/grid/GridWriter.h"

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

const std::string kVel = std::string(QUARNET_BIN_DIR) + "/vel";

TEST(VelCli, OneLineOrAScriptPrintsLinesAndMessages) {
    auto result = RunCommand(kVel + " -c 'Precision Double Lowest'");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "Precision Double Lowest\n  Precision: new coverages DOUBLE, derived coverages LOWEST.\n");
    result = RunCommand(kVel + " -c 'Frobnicate now'");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Frobnicate now\n  Unknown command: Frobnicate\n");

    TempDir dir;
    std::ofstream(dir / "job.teq", std::ios::binary) << "/* Begin: Quarnet\r\n Precision Single Highest\r\n"
                                                        "PROJECT  Cover /d/r /o/r /p.prj\r\n&s .x 1\r\n/* End: Quarnet\r\n";
    result = RunCommand(kVel + " run " + ShellQuote((dir / "job.teq").string()));
    EXPECT_EQ(result.status, 1) << "the coverage line fails, the others run";
    EXPECT_NE(result.output.find("&s .x 1\n"), std::string::npos);
    EXPECT_NE(result.output.find("/o/r"), std::string::npos) << "the missing output folder is named";
    EXPECT_EQ(RunCommand(kVel + " run /nonexistent.teq 2>/dev/null").status, 1);
    EXPECT_EQ(RunCommand(kVel + " 2>/dev/null").status, 2);
}

// What vel writes when stdout and stderr are a terminal, and its exit status.
CommandResult RunOnATerminal(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execv(args[0], args.data());
        _exit(127);
    }
    CommandResult result;
    if (child < 0) return result;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(VelCli, ALinesProgressShowsOnATerminalAndNowhereElse) {
    TempDir dir;
    const auto input = dir / "dem";
    {
        vel::grid::GridWriter writer(input, {600, 600, 30, 400000, 4500000, vel::grid::CellType::Float});
        const std::vector<float> row(600, 5.0f);
        for (int r = 0; r < 600; ++r) writer.WriteRows(1, row.data());
        writer.Finish();
    }
    std::ofstream(dir / "togeo.prj") << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                        "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    auto line = [&](const char* output) {
        return "Project Grid " + input.string() + " " + (dir / output).string() + " " + (dir / "togeo.prj").string();
    };
    const std::string done = "0...10...20...30...40...50...60...70...80...90...100 - done.";
    const auto shown = RunOnATerminal({kVel, "-c", line("onterminal")});
    EXPECT_EQ(shown.status, 0) << shown.output;
    const std::size_t echoed = shown.output.find(line("onterminal"));
    const std::size_t progress = shown.output.find(done);
    const std::size_t projected = shown.output.find("  Project: " + input.string() + " projected to ");
    EXPECT_NE(progress, std::string::npos) << shown.output;
    EXPECT_LT(echoed, progress) << "the line first, then its progress";
    EXPECT_LT(progress, projected) << "and then its messages: " << shown.output;

    const auto failed = RunOnATerminal({kVel, "-c", line("no/such/folder")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output.find("0..."), std::string::npos) << "nothing warped: " << failed.output;

    const auto piped = RunCommand(kVel + " -c " + ShellQuote(line("piped")) + " 2>&1");
    EXPECT_EQ(piped.status, 0) << piped.output;
    EXPECT_EQ(piped.output.find("0..."), std::string::npos) << piped.output;
}

}  // namespace
}  // namespace quarnet::testing
