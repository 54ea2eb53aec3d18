/*
 * Feeds projection files to the quarnet program's check-prj command and compares its exit status
 * and its printed verdict. Files are either a shipped fixture or written into a temporary folder
 * by the test, and go to the program through a shell. An accepted file gives status 0, a refused
 * one gives 1 with the text of the warning box, and a wrong command line gives 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

const std::string kQuarnet = std::string(QUARNET_BIN_DIR) + "/quarnet";
// Kept unquoted, because one test also expects this path in the printed text; callers quote it for
// the shell.
const std::string kAlbers = std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj";

class CheckPrjCli : public ::testing::Test {
protected:
    // Returns the path already quoted for the shell. The stream is a temporary that closes at the
    // end of its statement, so the text is on disk before a command reads it, and binary mode
    // keeps the line ends as given.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return ShellQuote(path.string());
    }
    TempDir dir_;
};

TEST_F(CheckPrjCli, AnAcceptedFilePrintsAcceptedOnly) {
    const auto result = RunCommand(kQuarnet + " check-prj " + ShellQuote(kAlbers));
    EXPECT_EQ(result.status, 0);
    // A single file gets no "== path" line; that heading appears when several files are given.
    EXPECT_EQ(result.output, "accepted\n");
}

TEST_F(CheckPrjCli, ARefusalPrintsTheBoxTitleAndItsLines) {
    // The keyword ALBRES is the misspelling under test; the refusal quotes it back.
    const auto result = RunCommand(kQuarnet + " check-prj " +
                                   Write("bad.prj", "INPUT\nPROJECTION ALBRES\nUNITS DD\nPARAMETERS\nOUTPUT\n"
                                                    "PROJECTION GEOGRAPHIC\nUNITS DD\nPARAMETERS\nEND\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "Zandrel Warning\n"
              "ALBRES is not a valid projection.\n"
              "Please review the tool help for valid projection keywords.\n"
              "refused\n");
}

TEST_F(CheckPrjCli, SeveralFilesAreNamedAndOneRefusalFailsTheRun) {
    // The good file comes first and the missing one second, so status 1 shows that an earlier
    // acceptance does not hide a later refusal. none.prj is never created.
    const auto result =
        RunCommand(kQuarnet + " check-prj " + ShellQuote(kAlbers) + " " + ShellQuote((dir_ / "none.prj").string()) +
                   " 2>/dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "== " + kAlbers + "\naccepted\n== " + (dir_ / "none.prj").string() +
                                 "\nZandrel Warning\nAn error occurred while browsing for data.\nrefused\n");
}

// Not "an error occurred while browsing": the file is the user's to mend.
TEST_F(CheckPrjCli, AFileTooLargeToBeAProjectionFileIsRefusedSayingSo) {
    const auto path = dir_ / "huge.prj";
    std::ofstream(path, std::ios::binary) << "INPUT\n";
    // Growing the file by its size avoids writing 60 MB of text. 60 shifted left by 20 is
    // 62914560, the byte count the message must show, against a limit of 1048576.
    std::filesystem::resize_file(path, 60u << 20);
    // Both ways of reading a file must apply the limit and word it alike.
    for (const char* how : {"", "--builder "}) {
        const auto result = RunCommand(kQuarnet + " check-prj " + how + ShellQuote(path.string()));
        EXPECT_EQ(result.status, 1) << how;
        EXPECT_EQ(result.output, "Zandrel Warning\nThe projection file " + path.string() +
                                     " is too large: it holds 62914560 bytes, and a projection file holds at most "
                                     "1048576 bytes.\nrefused\n")
            << how;
    }
}

TEST_F(CheckPrjCli, BuilderContentDropsBlankLinesOnTop) {
    const std::string blankOnTop = Write("blank.prj", "\n\nINPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nPARAMETERS\n"
                                                      "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nPARAMETERS\nEND\n");
    // The same file gets opposite verdicts: with --builder the two leading blank lines are dropped
    // and INPUT comes first, without it the file is refused as lacking INPUT.
    EXPECT_EQ(RunCommand(kQuarnet + " check-prj --builder " + blankOnTop).output, "accepted\n");
    const auto file = RunCommand(kQuarnet + " check-prj " + blankOnTop);
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.output,
              "Zandrel Warning\nThe projection file does not contain the required INPUT parameter.\nrefused\n");
}

TEST_F(CheckPrjCli, WrongUsage) {
    // No file, no command and an unknown command all count as wrong usage.
    EXPECT_EQ(RunCommand(kQuarnet + " check-prj 2>/dev/null").status, 2);
    EXPECT_EQ(RunCommand(kQuarnet + " 2>/dev/null").status, 2);
    EXPECT_EQ(RunCommand(kQuarnet + " frobnicate 2>/dev/null").status, 2);
}

}  // namespace
}  // namespace quarnet::testing
