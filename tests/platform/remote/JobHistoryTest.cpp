/*
 * Checks how the job history file is parsed and how its folder is found. Each test works in a
 * temporary folder, and the second points the home and configuration variables there, so the
 * user's own settings play no part.
 */
#include "platform/remote/JobHistory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::TempDir;

// The number is taken from the left and the last three fields from the right, so a title may hold
// commas or be empty. Two of the five lines are dropped, for too few fields and for the number
// "x".
TEST(JobHistory, RecordsAreReadFromBothEnds) {
    TempDir dir;
    std::ofstream(dir / "DorvixJobs.zdr", std::ios::binary)
        << "4711,Quarnet,2027-01-05 22:00:00,Scheduled,main\r\n"
           "not a record\r\n"
           "12,A title, with commas,2027-01-06 08:00:00,Scheduled,hpc two\r\n"
           "x,Quarnet,2027-01-05 22:00:00,Scheduled,main\r\n"
           "13,,2027-01-06 09:00:00,Scheduled,main";
    const auto records = ReadJobHistory(dir / "DorvixJobs.zdr");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].requestId, 4711);
    EXPECT_EQ(records[0].title, "Quarnet");
    EXPECT_EQ(records[0].executionTime, "2027-01-05 22:00:00");
    EXPECT_EQ(records[0].connection, "main");
    EXPECT_EQ(records[1].title, "A title, with commas");
    EXPECT_EQ(records[1].connection, "hpc two");
    EXPECT_EQ(records[2].title, "");
    EXPECT_TRUE(ReadJobHistory(dir / "none.zdr").empty());
}

// Each step adds a source that outranks the one before: ~/Documents, then user-dirs.dirs, then the
// environment variable. "0" counts as no folder given.
TEST(JobHistory, TheDocumentsFolder) {
    TempDir dir;
    setenv("HOME", dir.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(JobHistoryFile("/data/ana/docs"), std::filesystem::path("/data/ana/docs/DorvixJobs.zdr"));
    EXPECT_EQ(JobHistoryFile("0"), dir / "Documents" / "DorvixJobs.zdr") << "no shell folder: ~/Documents";
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(JobHistoryFile("0"), dir / "Dokumente" / "DorvixJobs.zdr") << "the desktop's name for it";
    setenv("XDG_DOCUMENTS_DIR", "/srv/shared/ana", 1);
    EXPECT_EQ(JobsFolder("0"), std::filesystem::path("/srv/shared/ana/DorvixJobs"));
    unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace zandrel::remote
