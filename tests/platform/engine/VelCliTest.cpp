#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace quarnet::testing
