/*
 * Wraps one SQLite connection and turns its error codes into RegistryError.
 */
#include "platform/registry/SqliteDatabase.h"

#include <sqlite3.h>

#include "platform/registry/RegistryStore.h"

namespace zandrel::registry {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Mode mode, int busyTimeoutMs) : file_(file) {
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // Neither mode passes SQLITE_OPEN_CREATE, so a missing file is an error here. NOMUTEX means
    // two threads must not use the connection at once.
    if (sqlite3_open_v2(file_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite can hand back a handle even when opening fails, and the destructor does not run
        // after a throwing constructor.
        sqlite3_close(db_);
        db_ = nullptr;
        throw RegistryError("cannot open " + file_ + ": " + reason);
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::Execute(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

std::int64_t SqliteDatabase::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

void SqliteDatabase::Fail(const std::string& what) const {
    throw RegistryError(file_ + ": " + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace zandrel::registry
