/*
 * Prepares, binds, steps and reads one SQL statement, sending failures to the connection's Fail
 * with the SQL text. Bind parameters before the first Step, and read columns only while Step has
 * returned true.
 */
#include "platform/registry/SqliteStatement.h"

#include <sqlite3.h>

#include "platform/registry/SqliteDatabase.h"

namespace zandrel::registry {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const std::string& sql) : db_(db), sql_(sql) {
    if (sqlite3_prepare_v2(db_.Handle(), sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) db_.Fail(sql_);
}

// Also ends a query that was left before its last row, as a single-row lookup does.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.Fail(sql_);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so callers may bind temporaries.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        db_.Fail(sql_);
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.Fail(sql_);
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column reads as an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

// Counts the connection's latest insert, update or delete, so read it straight after Run.
int SqliteStatement::Changes() const { return sqlite3_changes(db_.Handle()); }

}  // namespace zandrel::registry
