/*
 * Owns a connection from constructor to destructor and lends the raw handle to statements, which
 * must be gone before it closes.
 */
#pragma once
// One open SQLite connection; failures raise RegistryError with SQLite's reason.

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace zandrel::registry {

class SqliteDatabase {
public:
    enum class Mode { ReadOnly, ReadWrite };

    SqliteDatabase(const std::filesystem::path& file, Mode mode, int busyTimeoutMs);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Execute(const std::string& sql);
    std::int64_t LastInsertRowId() const;
    sqlite3* Handle() const { return db_; }
    // Reads the connection's latest error, so call it before any other SQLite call on this
    // connection.
    [[noreturn]] void Fail(const std::string& what) const;

private:
    sqlite3* db_ = nullptr;
    std::string file_;
};

}  // namespace zandrel::registry
