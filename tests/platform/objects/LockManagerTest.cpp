#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/objects/LockManager.h"
#include "tests/support/TempDir.h"

namespace ostrel {
namespace {

using quarnet::testing::TempDir;

class LockManagerTest : public ::testing::Test {
protected:
    LockManagerTest() {
        std::filesystem::create_directories(dataset_);
        std::ofstream(dataset_ / "w001001.adf") << "data";
    }
    TempDir dir_;
    std::filesystem::path locks_ = dir_ / "locks";
    std::filesystem::path dataset_ = dir_ / "work" / "dem";
};

TEST_F(LockManagerTest, ReadIsSharedWriteAndSchemaWriteAreExclusive) {
    LockManager first(locks_), second(locks_);
    const std::string dem = dataset_.string();
    EXPECT_TRUE(first.SetLock(dem, LockManager::kRead));
    EXPECT_TRUE(second.SetLock(dem, LockManager::kRead));
    EXPECT_FALSE(second.SetLock(dem, LockManager::kWrite));
    EXPECT_FALSE(second.SetLock(dem, LockManager::kSchemaWrite));
    EXPECT_TRUE(first.ClearLock(dem, LockManager::kRead));
    EXPECT_TRUE(second.ClearLock(dem, LockManager::kRead));

    EXPECT_TRUE(first.SetLock(dem, LockManager::kWrite));
    EXPECT_FALSE(second.SetLock(dem, LockManager::kRead));
    EXPECT_FALSE(second.SetLock(dem + "/", LockManager::kRead)) << "another spelling of the same dataset";
    EXPECT_FALSE(second.SetLock((dir_ / "work" / "." / "dem").string(), LockManager::kWrite));
    EXPECT_TRUE(second.SetLock((dir_ / "work" / "other").string(), LockManager::kWrite));
    EXPECT_TRUE(first.ClearLock(dem, LockManager::kWrite));
    EXPECT_FALSE(first.ClearLock(dem, LockManager::kWrite)) << "nothing left to clear";
    EXPECT_TRUE(second.SetLock(dem, LockManager::kSchemaWrite));
    EXPECT_FALSE(first.SetLock(dem, LockManager::kRead));
}

TEST_F(LockManagerTest, UnknownCodesAndEndingASessionClear) {
    LockManager first(locks_), second(locks_);
    EXPECT_FALSE(first.SetLock(dataset_.string(), 3));
    EXPECT_FALSE(first.ClearLock(dataset_.string(), 3));
    std::int32_t token = 0;
    first.BeginLocking(token);
    EXPECT_NE(token, 0);
    EXPECT_TRUE(first.SetLock(dataset_.string(), LockManager::kWrite));
    EXPECT_FALSE(second.SetLock(dataset_.string(), LockManager::kRead));
    first.EndLocking(token);
    EXPECT_EQ(token, 0);
    EXPECT_TRUE(second.SetLock(dataset_.string(), LockManager::kRead));
}

TEST_F(LockManagerTest, LockingNeverTouchesTheDataset) {
    const auto before = std::filesystem::last_write_time(dataset_);
    {
        LockManager manager(locks_);
        ASSERT_TRUE(manager.SetLock(dataset_.string(), LockManager::kSchemaWrite));
        EXPECT_TRUE(manager.ClearLock(dataset_.string(), LockManager::kSchemaWrite));
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dataset_)) ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(std::filesystem::last_write_time(dataset_), before);
    EXPECT_TRUE(std::filesystem::exists(LockManager(locks_).LockFileOf(dataset_.string())));
}

// A real second process holds the WRITE lock; killing it frees the lock.
TEST_F(LockManagerTest, AKilledHolderLeavesNoStaleLock) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        LockManager manager(locks_);
        const char answer = manager.SetLock(dataset_.string(), LockManager::kWrite) ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    LockManager manager(locks_);
    EXPECT_FALSE(manager.SetLock(dataset_.string(), LockManager::kRead));
    kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(manager.SetLock(dataset_.string(), LockManager::kRead));
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace ostrel
