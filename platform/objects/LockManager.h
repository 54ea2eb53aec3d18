#pragma once
// The object library's data lock manager. Locks are advisory file locks that
// every process using this lock manager respects: READ is shared, WRITE and
// SCHEMAWRITE are exclusive. They die with the process that holds them, so a
// killed process leaves nothing stale behind.
//
// A dataset's lock file is a hidden file beside it in its own workspace
// (".dem.lock" for the dataset dem), so only users who can write the
// workspace can make one, and users who share the data lock the same file.
// A lock file is opened without following links and used only when it is a
// regular file; it gets its mode (the read and write bits of its folder) only
// from the process that created it. A dataset whose folder this user cannot
// write, and which has no lock file yet, is not locked at all: nobody without
// write access to that folder can change it through this lock manager's users.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace ostrel {

class LockManager {
public:
    enum Code { kRead = 1, kWrite = 2, kSchemaWrite = 5 };

    LockManager() = default;
    ~LockManager();  // drops every lock still held
    LockManager(const LockManager&) = delete;
    LockManager& operator=(const LockManager&) = delete;

    // A locking session: the token names it. EndLocking clears what the
    // session still holds and sets the token back to 0.
    void BeginLocking(std::int32_t& token);
    void EndLocking(std::int32_t& token);

    // Never waits: false at once when another holder has a conflicting lock,
    // for an unknown code, or when the lock file cannot be used; LastFailure
    // then says why.
    bool SetLock(const std::string& dataset, int code);
    // False when this manager holds no such lock.
    bool ClearLock(const std::string& dataset, int code);
    // Why the last SetLock that failed did, naming the file or folder at
    // fault; whether it failed only because another holder has the dataset.
    const std::string& LastFailure() const { return lastFailure_; }
    bool LastFailureWasConflict() const { return lastWasConflict_; }

    // The lock file that stands for a dataset (the same for every process).
    static std::filesystem::path LockFileOf(const std::string& dataset);

private:
    void ClearAll();
    bool Fail(std::string reason, bool conflict = false);

    // (dataset key, code) -> descriptor holding the lock; -1 for a dataset
    // that is not locked because this user cannot write its folder.
    std::map<std::pair<std::string, int>, int> held_;
    std::int32_t session_ = 0;
    std::string lastFailure_;
    bool lastWasConflict_ = false;
};

}  // namespace ostrel
