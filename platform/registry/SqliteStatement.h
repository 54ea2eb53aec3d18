#pragma once
// A prepared statement of a SqliteDatabase.

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace zandrel::registry {

class SqliteDatabase;

class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, const std::string& value);
    // True while a row is at hand; false when done.
    bool Step();
    void Run() { while (Step()) {} }
    std::int64_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;
    int Changes() const;

private:
    SqliteDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

}  // namespace zandrel::registry
