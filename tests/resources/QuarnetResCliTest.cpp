/*
 * Runs the built quarnet-res program through the shell and checks its output together with its
 * exit status, since scripts depend on both.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/RunCommand.h"

namespace quarnet::testing {
namespace {

const std::string kTool = std::string(QUARNET_BIN_DIR) + "/quarnet-res";

// Texts come out in the order of the arguments, one per line, with their leading and trailing
// blanks kept.
TEST(QuarnetResCli, PrintsTextsExactly) {
    const auto result = RunCommand(kTool + " 25059 20003 2088");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "Batch   \n is not in correct Zandrel format.\n3,5,6\n");
}

// A missing or non-numeric id gives status 1, no id at all gives 2.
TEST(QuarnetResCli, AMissingIdFailsButTheOthersPrint) {
    const auto result = RunCommand(kTool + " 2449 21 2>/dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Quarnet\n");
    EXPECT_EQ(RunCommand(kTool + " abc 2>/dev/null").status, 1);
    EXPECT_EQ(RunCommand(kTool + " 2>/dev/null").status, 2);
}

TEST(QuarnetResCli, DumpListsTheWholeTableInIdOrder) {
    const auto result = RunCommand(kTool + " --dump");
    ASSERT_EQ(result.status, 0);
    std::istringstream lines(result.output);
    std::string line;
    int count = 0;
    // Starting below zero lets an id of 0 pass; after that, a repeated id fails as well as a
    // descending one.
    long previous = -1;
    bool sawBatch = false;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const long id = std::stol(line.substr(0, tab));
        EXPECT_GT(id, previous);
        previous = id;
        sawBatch |= line == "25059\tBatch   ";
        ++count;
    }
    EXPECT_TRUE(sawBatch);
    EXPECT_EQ(count, 661);
}

TEST(QuarnetResCli, ATranslatedLibraryReplacesTheTableWithoutARebuild) {
    // The variable is set for this one command only. The named library replaces the table with no
    // fallback, so 20003 fails here although the first test prints it.
    const auto result = RunCommand("QUARNET_RES_LIBRARY=" + ShellQuote(QUARNET_TRANSLATED_RES) + " " + kTool +
                                   " 20002 25059 20003 2>/dev/null");
    EXPECT_EQ(result.status, 1);  // 20003 is not translated
    EXPECT_EQ(result.output, "Zandrel-Warnung\nStapel   \n");
}

}  // namespace
}  // namespace quarnet::testing
