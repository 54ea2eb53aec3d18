#pragma once
// The object library's data lock manager. Locks are advisory file locks that
// every process using this lock manager respects: READ is shared, WRITE and
// SCHEMAWRITE are exclusive. They live in lock files of a lock folder of their
// own, never in a dataset's files, and they die with the process that holds
// them, so a killed process leaves nothing stale behind.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace ostrel {

class LockManager {
public:
    enum Code { kRead = 1, kWrite = 2, kSchemaWrite = 5 };

    // Environment variable naming the lock folder; by default a folder shared
    // by every user of the machine under the temp folder.
    static constexpr const char* kDirectoryVariable = "ZANDREL_LOCK_DIR";
    static std::filesystem::path DefaultDirectory();

    explicit LockManager(std::filesystem::path lockDirectory = DefaultDirectory());
    ~LockManager();  // drops every lock still held
    LockManager(const LockManager&) = delete;
    LockManager& operator=(const LockManager&) = delete;

    // A locking session: the token names it. EndLocking clears what the
    // session still holds and sets the token back to 0.
    void BeginLocking(std::int32_t& token);
    void EndLocking(std::int32_t& token);

    // Never waits: false at once when another holder has a conflicting lock,
    // for an unknown code, or when the lock file cannot be made.
    bool SetLock(const std::string& dataset, int code);
    // False when this manager holds no such lock.
    bool ClearLock(const std::string& dataset, int code);

    // The lock file that stands for a dataset (the same for every process).
    std::filesystem::path LockFileOf(const std::string& dataset) const;

private:
    void ClearAll();

    std::filesystem::path directory_;
    std::map<std::pair<std::string, int>, int> held_;  // (dataset key, code) -> descriptor holding the lock
    std::int32_t session_ = 0;
};

}  // namespace ostrel
