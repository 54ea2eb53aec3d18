// The user's history of runs: records appended and read back, the last ones
// kept across the log's rotation, lines that are no record passed over.
#include "platform/host/RunHistory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace zandrel {
namespace {

using quarnet::testing::TempDir;

RunRecord Record(int n) {
    return {"2027-01-03 20:00:0" + std::to_string(n % 10), "local", {"Project Grid /in" + std::to_string(n) + " /out # # # #"},
            n % 3, {"Project: done."}, 0.5};
}

TEST(RunHistory, KeepsTheLastRunsAcrossItsRotation) {
    TempDir dir;
    const RunHistory history(dir / "state" / "runs.log");
    EXPECT_TRUE(history.Last(5).empty()) << "no log yet";
    ASSERT_TRUE(history.Append(Record(1)));
    std::ofstream(history.File(), std::ios::app) << "not a record\n";
    ASSERT_TRUE(history.Append(Record(2)));
    const auto two = history.Last(10);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].requests, Record(1).requests);
    EXPECT_EQ(two[1].result, 2);
    EXPECT_EQ(history.Last(1).front().requests, Record(2).requests);
    EXPECT_EQ(RunHistory::Describe(two[1]), "2027-01-03 20:00:02  local  failed  0.50 s\n"
                                            "    Project Grid /in2 /out # # # #\n"
                                            "      Project: done.\n");

    // Past its size the log starts again, the one before kept beside it.
    std::filesystem::resize_file(history.File(), RunHistory::kLargestLog);
    ASSERT_TRUE(history.Append(Record(3)));
    EXPECT_TRUE(std::filesystem::exists(history.File().string() + ".1"));
    EXPECT_LT(std::filesystem::file_size(history.File()), 1000u);
    const auto kept = history.Last(2);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].requests, Record(3).requests);
}

}  // namespace
}  // namespace zandrel
