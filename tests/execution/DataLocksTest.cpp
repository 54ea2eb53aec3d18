/*
 * Follows data locks from a batch grid's column flags to locks held on disk. The first tests work
 * on text alone: flags and cells become "LOCKMANAGER path SET mode" lines, which are then merged,
 * downgraded or put around a command list. The fixture tests hand such lines to AcquireLocks with
 * one lock manager while a second one, on the same folder, plays another user. What the second
 * manager may lock shows what the first holds, and a scripted message box lets a test act between
 * two attempts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "batch/BatchGridModel.h"
#include "execution/DataLocks.h"
#include "platform/objects/LockManager.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using Lines = std::vector<std::string>;

// Flags are parted by CR LF and cells by tabs, both counted from the first column: "\r\nR\r\n"
// leaves column one without a lock and reads column two.
BatchGridModel GridWith(const std::string& colLocks, std::initializer_list<const char*> rows) {
    BatchGridModel grid;
    grid.SetColLocks(colLocks);
    for (const char* row : rows) grid.AddRowText(row);
    return grid;
}

// The lock list of a grid: its column lock flags over its rows.
void BuildLockList(const BatchGridModel& grid, Lines& list) {
    ValueTable table;
    for (const auto& row : grid.Rows()) table.emplace_back(row.begin(), row.end());
    // The quarnet:: prefix reaches the four-argument function under test; the bare name would find
    // this two-argument helper first.
    quarnet::BuildLockList(grid.ColLocks(), grid.ColCount(), table, list);
}

TEST(DataLocks, BuildLockListFromTheFlaggedColumns) {
    Lines list;
    BuildLockList(GridWith("", {"Cover\t/d/a\t/o/a\t/p.prj"}), list);
    EXPECT_TRUE(list.empty());

    list.clear();
    // Lines come column by column, not row by row: both /d cells, then both /o cells. Both rows
    // name /p/a.prj, which gives one line.
    BuildLockList(GridWith("\r\nR\r\nW\r\nR\r\n", {"Grid\t/d/dem\t/o/dem\t/p/a.prj", "Grid\t/d/dem2\t/o/dem2\t/p/a.prj"}), list);
    EXPECT_EQ(list, (Lines{"LOCKMANAGER /d/dem SET READ", "LOCKMANAGER /d/dem2 SET READ", "LOCKMANAGER /o/dem SET WRITE",
                           "LOCKMANAGER /o/dem2 SET WRITE", "LOCKMANAGER /p/a.prj SET READ"}));

    // The same coverage read in one column and written in another: one WRITE line, at the end.
    list.clear();
    // Column one gives READ for roads and other. Column two then wants WRITE for roads, so its
    // READ line goes and a WRITE line is added behind other. Small letters work as flags, and /w/x
    // has no flag, so no line.
    BuildLockList(GridWith("r\r\nw\r\n", {"/w/roads\t/w/roads\t/w/x", "/w/other\t/w/more"}), list);
    EXPECT_EQ(list, (Lines{"LOCKMANAGER /w/other SET READ", "LOCKMANAGER /w/roads SET WRITE", "LOCKMANAGER /w/more SET WRITE"}));

    // A WRITE stays when a READ is wanted later; SCHEMAWRITE wins over both.
    list.clear();
    // Column one gives WRITE for a and b, and the READ of column two changes neither. Column three
    // raises b to SCHEMAWRITE, which moves it behind a, and adds c.
    BuildLockList(GridWith("W\r\nR\r\nSW\r\n", {"/w/a\t/w/a\t/w/b", "/w/b\t/w/b\t/w/c"}), list);
    EXPECT_EQ(list, (Lines{"LOCKMANAGER /w/a SET WRITE", "LOCKMANAGER /w/b SET SCHEMAWRITE", "LOCKMANAGER /w/c SET SCHEMAWRITE"}));

    // An empty cell reads "#" and ends its column.
    list.clear();
    // The second row's empty cell stops the column, so /w/c in the third row gets no lock though
    // it is filled.
    BuildLockList(GridWith("\r\nR\r\n", {"Cover\t/w/a", "Cover\t", "Cover\t/w/c"}), list);
    EXPECT_EQ(list, (Lines{"LOCKMANAGER /w/a SET READ"}));
}

// Which line a value matches: the whole dataset path, never a part of it.
TEST(DataLocks, ValuesMatchWholeDatasetPaths) {
    // The rows member only refers to an array that lives as long as the cases table; a Case copied
    // to somewhere longer-lived would point at dead rows.
    struct Case {
        const char* name;
        const char* colLocks;
        std::initializer_list<const char*> rows;
        Lines expected;
    };
    // In the first case three table names shrink to /w/roads, whatever the case of the extension,
    // and share one line. The /d/demutm case guards against a substring search: looking for
    // "/d/dem" that way would hit the READ line of /d/demutm and replace it.
    const Case cases[] = {
        {"tables lock their coverage, other extensions stay", "R\r\n",
         {"/w/roads.pat", "/w/roads.TIC", "/w/roads.aat", "/w/notes.txt"},
         {"LOCKMANAGER /w/roads SET READ", "LOCKMANAGER /w/notes.txt SET READ"}},
        {"a front part of a dataset is a dataset of its own", "R\r\n", {"/w/roads", "/w/roa"},
         {"LOCKMANAGER /w/roads SET READ", "LOCKMANAGER /w/roa SET READ"}},
        {"an output whose name begins the input's leaves the input locked", "\r\nR\r\nW\r\n",
         {"Grid\t/d/demutm\t/d/dem"}, {"LOCKMANAGER /d/demutm SET READ", "LOCKMANAGER /d/dem SET WRITE"}},
        {"a point in a folder name is no table", "R\r\n", {"/data/v.bat/dem", "/data/v.pat/roads.pat"},
         {"LOCKMANAGER /data/v.bat/dem SET READ", "LOCKMANAGER /data/v.pat/roads SET READ"}},
        {"names differing in case are two datasets", "\r\nR\r\nW\r\n", {"Grid\t/d/DEM\t/d/dem"},
         {"LOCKMANAGER /d/DEM SET READ", "LOCKMANAGER /d/dem SET WRITE"}},
        {"the same path read and written is one WRITE line", "\r\nR\r\nW\r\n", {"Grid\t/d/dem\t/d/dem"},
         {"LOCKMANAGER /d/dem SET WRITE"}},
    };
    for (const Case& c : cases) {
        Lines list;
        BuildLockList(GridWith(c.colLocks, c.rows), list);
        EXPECT_EQ(list, c.expected) << c.name;
    }
}

TEST(DataLocks, DowngradeAndRemoteCommands) {
    // The mode is compared without regard to case, so "schemawrite" turns into READ as well, while
    // the line that is READ already stays as it is.
    Lines list{"LOCKMANAGER /w/a SET SCHEMAWRITE", "LOCKMANAGER /w/b SET schemawrite", "LOCKMANAGER /w/c SET READ"};
    DowngradeLocks(list, {"Grid /w/a /w/b /p.prj", " Cover /w/c /w/d /p.prj"}, "SCHEMAWRITE", "READ", 1, 2);
    EXPECT_EQ(list, (Lines{"LOCKMANAGER /w/a SET READ", "LOCKMANAGER /w/b SET READ", "LOCKMANAGER /w/c SET READ"}));
    // Here the request names /w/a twice, and its SCHEMAWRITE must survive the same call.
    Lines inPlace{"LOCKMANAGER /w/a SET SCHEMAWRITE"};
    DowngradeLocks(inPlace, {"/w/a /w/a x"}, "SCHEMAWRITE", "READ", 1, 2);
    EXPECT_EQ(inPlace[0], "LOCKMANAGER /w/a SET SCHEMAWRITE");

    // The SET lines go before the first command, so the locks are held before any work starts. The
    // CLEAR lines follow the last one, in the same order and with the same mode as their SET.
    Lines commands{"Precision Single Highest", "Project Grid /w/a /w/b /p.prj # # # #"};
    AddLockCommands(commands, {"LOCKMANAGER /w/a SET READ", "LOCKMANAGER /w/b SET WRITE"});
    EXPECT_EQ(commands, (Lines{"LOCKMANAGER /w/a SET READ", "LOCKMANAGER /w/b SET WRITE", "Precision Single Highest",
                               "Project Grid /w/a /w/b /p.prj # # # #", "LOCKMANAGER /w/a CLEAR READ",
                               "LOCKMANAGER /w/b CLEAR WRITE"}));
}

// Answers each Retry/Cancel box through a callback, so a test can act in between.
class ScriptedBoxes final : public MessageBoxService {
public:
    // The callback runs inside Show, while AcquireLocks is still waiting for its answer, so what
    // it does to the locks is in force before the next attempt.
    explicit ScriptedBoxes(std::function<MessageAnswer(const MessageBox&)> answer) : answer_(std::move(answer)) {}
    MessageAnswer Show(const MessageBox& box) override {
        shown.push_back(box);
        return answer_(box);
    }
    std::vector<MessageBox> shown;

private:
    std::function<MessageAnswer(const MessageBox&)> answer_;
};

// Member order matters: w_ is built from dir_, and list_ calls W(), which reads w_. The lock
// managers are destroyed before dir_, so the folder outlasts them.
class DataLocksTest : public ::testing::Test {
protected:
    DataLocksTest() { std::filesystem::create_directory(w_); }
    std::string W(const char* name) const { return (w_ / name).string(); }

    testing::TempDir dir_;
    std::filesystem::path w_ = dir_ / "w";
    ostrel::LockManager mine_;
    ostrel::LockManager other_;
    const Lines list_{"LOCKMANAGER " + W("a") + " SET READ", "LOCKMANAGER " + W("b") + " SET WRITE",
                      "LOCKMANAGER " + W("c") + " SET SCHEMAWRITE"};
};

TEST_F(DataLocksTest, AFailedLockClearsTheOthersAndCancelGivesUp) {
    // A READ held by the other side is enough to refuse the WRITE that list_ wants on b; a and c
    // are free.
    ASSERT_TRUE(other_.SetLock(W("b"), ostrel::LockManager::kRead));
    ScriptedBoxes boxes([&](const MessageBox&) {
        // Before the box shows, the locks of this attempt are cleared again.
        EXPECT_TRUE(other_.SetLock(W("a"), ostrel::LockManager::kWrite));
        EXPECT_TRUE(other_.SetLock(W("c"), ostrel::LockManager::kWrite));
        other_.ClearLock(W("a"), ostrel::LockManager::kWrite);
        other_.ClearLock(W("c"), ostrel::LockManager::kWrite);
        return MessageAnswer::Cancel;
    });
    EXPECT_FALSE(AcquireLocks(list_, mine_, boxes));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, ResText(26038) + "\r\n\t" + W("b") + "\r\n\r\n");
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(boxes.shown[0].helpFile, "Zandrel.hlp");
    EXPECT_EQ(boxes.shown[0].helpContext, 4160000);
    EXPECT_EQ(boxes.shown[0].title, ResText(25004));
}

TEST_F(DataLocksTest, RetryAfterTheOtherLetsGoSucceeds) {
    // The two refusals differ in kind: a is wanted for READ, which gives text 26037, and c for
    // SCHEMAWRITE, which gives 26038. Both stand in one box, so an attempt goes on past its first
    // refusal.
    ASSERT_TRUE(other_.SetLock(W("a"), ostrel::LockManager::kWrite));
    ASSERT_TRUE(other_.SetLock(W("c"), ostrel::LockManager::kRead));
    ScriptedBoxes boxes([&](const MessageBox&) {
        other_.ClearLock(W("a"), ostrel::LockManager::kWrite);
        other_.ClearLock(W("c"), ostrel::LockManager::kRead);
        return MessageAnswer::Retry;
    });
    EXPECT_TRUE(AcquireLocks(list_, mine_, boxes));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, ResText(26037) + "\r\n\t" + W("a") + "\r\n\r\n" + ResText(26038) + "\r\n\t" + W("c") + "\r\n\r\n");
    // The other manager is refused even a READ on b, which proves that the WRITE is held after the
    // retry. Once released, b can be taken by the other side.
    EXPECT_FALSE(other_.SetLock(W("b"), ostrel::LockManager::kRead));
    EXPECT_TRUE(ReleaseLocks(list_, mine_));
    EXPECT_TRUE(other_.SetLock(W("b"), ostrel::LockManager::kWrite));
    EXPECT_FALSE(ReleaseLocks(list_, mine_)) << "nothing left to clear";
    EXPECT_TRUE(AcquireLocks({}, mine_, boxes));
}

TEST_F(DataLocksTest, ALockThatCannotBeMadeSaysWhy) {
    const std::string nowhere = (dir_ / "nosuch" / "out").string();
    // Cancel ends the attempt; Retry would meet the same missing folder again.
    ScriptedBoxes boxes([](const MessageBox&) { return MessageAnswer::Cancel; });
    EXPECT_FALSE(AcquireLocks({"LOCKMANAGER " + nowhere + " SET WRITE"}, mine_, boxes));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, ResText(26038) + "\r\n\t" + nowhere + " (the folder " + (dir_ / "nosuch").string() +
                                       " does not exist)\r\n\r\n");
}

}  // namespace
}  // namespace quarnet
