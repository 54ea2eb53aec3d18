/*
 * Exercises dataset locks by setting lock managers against each other: two in one process, one in
 * a child that is killed, and one in a child running as another user. Locks are kept through a
 * hidden file beside the dataset, and the tests look at that file's mode and type as well as at
 * the answers of SetLock and ClearLock. Children report over a pipe once they have tried their
 * step, so the parent does not go on before the outcome is settled. The tests with a second user
 * need root and are skipped otherwise.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/objects/LockManager.h"
#include "tests/support/TempDir.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;

// Uses lstat, so a link is judged itself and not its target; the mask drops the file type bits. A
// path that cannot be read gives 0.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class LockManagerTest : public ::testing::Test {
protected:
    LockManagerTest() {
        fs::create_directories(dataset_);
        std::ofstream(dataset_ / "w001001.adf") << "data";
    }
    TempDir dir_;
    fs::path workspace_ = dir_ / "work";
    fs::path dataset_ = workspace_ / "dem";
    std::string dem_ = dataset_.string();
};

TEST_F(LockManagerTest, ReadIsSharedWriteAndSchemaWriteAreExclusive) {
    // Two managers stand in for two processes: their locks conflict although both live in this
    // one.
    LockManager first, second;
    EXPECT_TRUE(first.SetLock(dem_, LockManager::kRead));
    EXPECT_TRUE(second.SetLock(dem_, LockManager::kRead));
    EXPECT_FALSE(second.SetLock(dem_, LockManager::kWrite));
    EXPECT_EQ(second.LastFailure(), "another process holds a conflicting lock on it");
    EXPECT_FALSE(second.SetLock(dem_, LockManager::kSchemaWrite));
    EXPECT_TRUE(first.ClearLock(dem_, LockManager::kRead));
    EXPECT_TRUE(second.ClearLock(dem_, LockManager::kRead));

    EXPECT_TRUE(first.SetLock(dem_, LockManager::kWrite));
    EXPECT_FALSE(second.SetLock(dem_, LockManager::kRead));
    // The trailing slash, the "." and the linked folder below name the same dataset, so they have
    // to meet the same lock.
    EXPECT_FALSE(second.SetLock(dem_ + "/", LockManager::kRead)) << "another spelling of the same dataset";
    EXPECT_FALSE(second.SetLock((workspace_ / "." / "dem").string(), LockManager::kWrite));
    fs::create_directory_symlink(workspace_, dir_ / "link");
    EXPECT_FALSE(second.SetLock((dir_ / "link" / "dem").string(), LockManager::kRead)) << "a link to its folder";
    EXPECT_TRUE(second.SetLock((workspace_ / "other").string(), LockManager::kWrite)) << "a new output";
    EXPECT_TRUE(first.ClearLock(dem_, LockManager::kWrite));
    EXPECT_FALSE(first.ClearLock(dem_, LockManager::kWrite)) << "nothing left to clear";
    EXPECT_TRUE(second.SetLock(dem_, LockManager::kSchemaWrite));
    EXPECT_FALSE(first.SetLock(dem_, LockManager::kRead));
}

TEST_F(LockManagerTest, UnknownCodesAndEndingASessionClear) {
    LockManager first, second;
    EXPECT_FALSE(first.SetLock(dem_, 3));
    EXPECT_FALSE(first.ClearLock(dem_, 3));
    std::int32_t token = 0;
    // BeginLocking hands out a nonzero token; EndLocking with it releases the lock set in between
    // and sets the token back to 0.
    first.BeginLocking(token);
    EXPECT_NE(token, 0);
    EXPECT_TRUE(first.SetLock(dem_, LockManager::kWrite));
    EXPECT_FALSE(second.SetLock(dem_, LockManager::kRead));
    first.EndLocking(token);
    EXPECT_EQ(token, 0);
    EXPECT_TRUE(second.SetLock(dem_, LockManager::kRead));
}

// The lock file is a hidden file beside the dataset; the dataset's own files
// are never touched.
TEST_F(LockManagerTest, TheLockFileLivesHiddenBesideTheDataset) {
    // A file made or removed inside the dataset would change this folder's time, so the comparison
    // below also notices one that came and went.
    const auto before = fs::last_write_time(dataset_);
    ::chmod(workspace_.c_str(), 0750);
    {
        LockManager manager;
        ASSERT_TRUE(manager.SetLock(dem_, LockManager::kSchemaWrite));
        EXPECT_TRUE(manager.ClearLock(dem_, LockManager::kSchemaWrite));
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dataset_)) ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(fs::last_write_time(dataset_), before);
    EXPECT_EQ(LockManager::LockFileOf(dem_), workspace_ / ".dem.lock");
    // The folder's 0750 without the execute bits gives 0640: 0750 & 0666.
    EXPECT_EQ(ModeOf(workspace_ / ".dem.lock"), 0640u) << "the read and write bits of its folder";
}

// What is found at a lock file's name is used only when it is a regular
// file; nothing found there is ever given another mode.
TEST_F(LockManagerTest, ALockFileThatIsNoPlainFileIsRefusedAndLeftAlone) {
    const fs::path lockFile = LockManager::LockFileOf(dem_);
    const fs::path privateFile = dir_ / "private";
    std::ofstream(privateFile) << "secret";
    ::chmod(privateFile.c_str(), 0600);
    fs::create_symlink(privateFile, lockFile);
    LockManager manager;
    EXPECT_FALSE(manager.SetLock(dem_, LockManager::kWrite));
    EXPECT_EQ(manager.LastFailure(), "its lock file " + lockFile.string() + " is a link");
    EXPECT_EQ(ModeOf(privateFile), 0600u);

    fs::remove(lockFile);
    fs::create_directory(lockFile);
    EXPECT_FALSE(manager.SetLock(dem_, LockManager::kRead));
    EXPECT_EQ(manager.LastFailure(), "its lock file " + lockFile.string() + " is not a regular file");

    fs::remove(lockFile);
    std::ofstream(lockFile).close();
    ::chmod(lockFile.c_str(), 0600);
    EXPECT_TRUE(manager.SetLock(dem_, LockManager::kRead));
    EXPECT_EQ(ModeOf(lockFile), 0600u) << "a lock file this process did not make keeps its mode";

    const std::string nowhere = (dir_ / "nosuch" / "out").string();
    // Its folder is missing, so there is nowhere to put a lock file and the lock is refused,
    // unlike a missing dataset in an existing folder.
    EXPECT_FALSE(manager.SetLock(nowhere, LockManager::kWrite));
    EXPECT_EQ(manager.LastFailure(), "the folder " + (dir_ / "nosuch").string() + " does not exist");
}

// A real second process holds the WRITE lock; killing it frees the lock.
TEST_F(LockManagerTest, AKilledHolderLeavesNoStaleLock) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        LockManager manager;
        const char answer = manager.SetLock(dem_, LockManager::kWrite) ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    LockManager manager;
    EXPECT_FALSE(manager.SetLock(dem_, LockManager::kRead));
    kill(holder, SIGKILL);
    int status = 0;
    // Once waitpid returns, the child is gone and its descriptors are closed; without the wait,
    // the next SetLock could come too early.
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(manager.SetLock(dem_, LockManager::kRead));
    close(ready[0]);
    close(ready[1]);
}

// Another local user, as a child process that root turns into that user: it
// runs the step with a lock manager of its own, tells its answer and holds
// on, locks and all, until it is let go.
class OtherUser {
public:
    static constexpr uid_t kUid = 54321;

    // The parent returns right after the fork. The child stays in here and leaves through _exit,
    // so it neither goes on with the test nor runs its destructors.
    explicit OtherUser(const std::function<bool(LockManager&)>& step) {
        if (pipe(answer_) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ != 0) return;
        char answer = 'n';
        LockManager locks;
        // The groups and the group id go first, since after setuid the process has no right to
        // change them. If one call fails, the step is not run and the answer is 'n'.
        if (setgroups(0, nullptr) == 0 && setgid(kUid) == 0 && setuid(kUid) == 0) answer = step(locks) ? 'y' : 'n';
        (void)!write(answer_[1], &answer, 1);
        char go = 0;
        (void)!read(release_[0], &go, 1);
        _exit(0);
    }
    // Lets the child go and waits for its end, so its locks are free when the scope closes. There
    // is no child to wait for when pid_ is not positive.
    ~OtherUser() {
        if (pid_ <= 0) return;
        (void)!write(release_[1], "x", 1);
        int status = 0;
        waitpid(pid_, &status, 0);
        for (int fd : {answer_[0], answer_[1], release_[0], release_[1]}) close(fd);
    }
    // Blocks until the child has run its step and takes the only byte it sends, so call it once
    // for each object.
    bool Answered() {
        char answer = 0;
        return pid_ > 0 && read(answer_[0], &answer, 1) == 1 && answer == 'y';
    }

private:
    pid_t pid_ = -1;
    int answer_[2] = {-1, -1};
    int release_[2] = {-1, -1};
};

class TwoUsersTest : public LockManagerTest {
protected:
    // A skip here keeps the test body from running. The temporary folder is opened for search so
    // that the other user can reach the workspace in it.
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "acting as a second local user needs root";
        ::chmod(dir_.Path().c_str(), 0755);
    }
};

TEST_F(TwoUsersTest, AUserWhoCannotWriteTheDataReadsItUnderTheWritersLocks) {
    ::chmod(workspace_.c_str(), 0755);
    LockManager owner;
    {
        // With 0755 on the workspace the other user cannot create the lock file, yet READ is
        // granted and no file appears.
        OtherUser reader([&](LockManager& locks) { return locks.SetLock(dem_, LockManager::kRead); });
        ASSERT_TRUE(reader.Answered()) << "no lock file yet, and none can be made: read without one";
        EXPECT_FALSE(fs::exists(LockManager::LockFileOf(dem_)));
    }
    // Locking and clearing leaves the lock file behind, with 0755 & 0666 = 0644: readable for the
    // other user, but not writable.
    ASSERT_TRUE(owner.SetLock(dem_, LockManager::kRead));
    ASSERT_TRUE(owner.ClearLock(dem_, LockManager::kRead));
    EXPECT_EQ(ModeOf(LockManager::LockFileOf(dem_)), 0644u);
    {
        OtherUser reader([&](LockManager& locks) { return locks.SetLock(dem_, LockManager::kRead); });
        ASSERT_TRUE(reader.Answered()) << "the owner's lock file serves a READ lock";
        EXPECT_FALSE(owner.SetLock(dem_, LockManager::kWrite)) << "the other user's READ holds";
    }
    EXPECT_TRUE(owner.SetLock(dem_, LockManager::kWrite));
}

TEST_F(TwoUsersTest, UsersWhoShareAWorkspaceLockEachOther) {
    ::chmod(workspace_.c_str(), 0777);
    LockManager owner;
    ASSERT_TRUE(owner.SetLock(dem_, LockManager::kRead));
    EXPECT_EQ(ModeOf(LockManager::LockFileOf(dem_)), 0666u);
    {
        // A forked child shares the owner's open lock file until it ends.
        OtherUser writer([&](LockManager& locks) { return locks.SetLock(dem_, LockManager::kWrite); });
        EXPECT_FALSE(writer.Answered()) << "the owner's READ holds against the other user";
    }
    ASSERT_TRUE(owner.ClearLock(dem_, LockManager::kRead));
    // Started after the owner's lock is cleared; it lives to the end of the test, so its WRITE
    // still stands against the owner's READ below.
    OtherUser second([&](LockManager& locks) { return locks.SetLock(dem_, LockManager::kWrite); });
    EXPECT_TRUE(second.Answered());
    EXPECT_FALSE(owner.SetLock(dem_, LockManager::kRead));
}

TEST_F(TwoUsersTest, ALinkPlantedInASharedFolderChangesNoFileOfTheVictim) {
    ::chmod(workspace_.c_str(), 01777);
    const fs::path privateFile = dir_ / "private";
    std::ofstream(privateFile) << "secret";
    ::chmod(privateFile.c_str(), 0600);
    {
        // This step takes no lock; it puts a link at the lock file's name, which the shared folder
        // allows.
        OtherUser attacker([&](LockManager&) {
            std::error_code ec;
            fs::create_symlink(privateFile, LockManager::LockFileOf(dem_), ec);
            return !ec;
        });
        ASSERT_TRUE(attacker.Answered());
    }
    LockManager victim;
    EXPECT_FALSE(victim.SetLock(dem_, LockManager::kWrite));
    EXPECT_EQ(ModeOf(privateFile), 0600u);
}

}  // namespace
}  // namespace ostrel
