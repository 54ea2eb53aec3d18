/*
 * Keeps registry keys and values as rows in SQLite, one file per hive, and opens a fresh
 * connection for each operation. A public method parses its path, then passes a lambda to Read or
 * Write, which supplies the connection and the transaction around it. Inside, the helpers walk
 * from key id 0 down the parent links to the wanted key. Errors travel as exceptions: one thrown
 * by the lambda skips the COMMIT, and closing the connection discards the changes.
 */
#include "platform/registry/SqliteRegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "common/AsciiText.h"
#include "platform/registry/SqliteDatabase.h"
#include "platform/registry/SqliteStatement.h"

namespace zandrel::registry {
namespace {

// Key 0 is the hive itself; it has no row.
constexpr std::int64_t kHiveKeyId = 0;

// The UNIQUE constraints allow one spelling of a name per parent or key and also serve as the
// index for lookups by folded name. seq records the order in which values were added.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    "  id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    "  UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS reg_values("
    "  seq INTEGER PRIMARY KEY, key_id INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    "  data TEXT NOT NULL, UNIQUE(key_id, folded));";

// Stored and searched names must both pass through this same function; a change to it would make
// rows already in a hive unreachable.
std::string Fold(const std::string& name) { return quarnet::ToLowerAscii(name); }

std::optional<std::int64_t> FindChild(SqliteDatabase& db, std::int64_t parent, const std::string& name) {
    SqliteStatement query(db, "SELECT id FROM reg_keys WHERE parent = ?1 AND folded = ?2");
    query.Bind(1, parent).Bind(2, Fold(name));
    if (!query.Step()) return std::nullopt;
    return query.ColumnInt(0);
}

// Resolves one level at a time: for Software\App it looks up "Software" under id 0, then "App"
// under the id found. An empty list yields 0, the hive itself.
std::optional<std::int64_t> FindKey(SqliteDatabase& db, const std::vector<std::string>& keys) {
    std::int64_t id = kHiveKeyId;
    for (const auto& name : keys) {
        const auto child = FindChild(db, id, name);
        if (!child) return std::nullopt;
        id = *child;
    }
    return id;
}

std::int64_t OpenKey(SqliteDatabase& db, const RegistryKeyPath& path) {
    const auto id = FindKey(db, path.keys);
    if (!id) throw RegistryError("registry key not found: " + path.ToString());
    return *id;
}

// Returns the id whether the key was there or is new, so callers can chain levels. An existing key
// keeps its first spelling.
std::int64_t AddChild(SqliteDatabase& db, std::int64_t parent, const std::string& name) {
    if (const auto existing = FindChild(db, parent, name)) return *existing;
    SqliteStatement insert(db, "INSERT INTO reg_keys(parent, name, folded) VALUES(?1, ?2, ?3)");
    insert.Bind(1, parent).Bind(2, name).Bind(3, Fold(name)).Run();
    return db.LastInsertRowId();
}

bool RemoveValue(SqliteDatabase& db, std::int64_t key, const std::string& valueName) {
    SqliteStatement remove(db, "DELETE FROM reg_values WHERE key_id = ?1 AND folded = ?2");
    remove.Bind(1, key).Bind(2, Fold(valueName)).Run();
    return remove.Changes() > 0;
}

void ValidateKeyName(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos) throw RegistryError("invalid key name: " + name);
}

// Deletes a key with all its descendants; if 5 has child 7 and 7 has child 9, the tree is 5, 7, 9.
// The caller must not pass id 0, which would take in the whole hive.
void RemoveKeyTree(SqliteDatabase& db, std::int64_t key) {
    constexpr const char* kTree =
        "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_keys k JOIN tree t ON k.parent = t.id) ";
    // Values go first because the tree is worked out from reg_keys. With the keys gone, their
    // values could no longer be found, and SQLite may give a freed id to a later key, which would
    // then inherit them.
    SqliteStatement values(db, std::string(kTree) + "DELETE FROM reg_values WHERE key_id IN (SELECT id FROM tree)");
    values.Bind(1, key).Run();
    SqliteStatement keys(db, std::string(kTree) + "DELETE FROM reg_keys WHERE id IN (SELECT id FROM tree)");
    keys.Bind(1, key).Run();
}

}  // namespace

SqliteRegistryStore::SqliteRegistryStore(RegistryHiveFiles files, int busyTimeoutMs)
    : files_(std::move(files)), busyTimeoutMs_(busyTimeoutMs) {}

template <typename Result>
Result SqliteRegistryStore::Read(const RegistryKeyPath& path, const std::function<Result(SqliteDatabase&)>& work) {
    const auto file = files_.FileOf(path.hive);
    std::error_code ec;
    // A reader never creates a hive; a missing file is reported just like a missing key.
    if (!std::filesystem::exists(file, ec)) throw RegistryError("registry key not found: " + path.ToString());
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly, busyTimeoutMs_);
    // One transaction gives the key lookup and the listing after it the same snapshot, even if
    // another process commits in between.
    db.Execute("BEGIN");
    Result result = work(db);
    db.Execute("COMMIT");
    return result;
}

// A new hive file is made before SQLite sees it, so the user's hive is
// private from its first byte.
void SqliteRegistryStore::PrepareHiveFile(const std::string& hive) const {
    const auto file = files_.FileOf(hive);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return;
    const bool isPrivate = RegistryHiveFiles::IsPrivate(hive);
    const auto directory = file.parent_path();
    if (!std::filesystem::exists(directory, ec)) {
        std::filesystem::create_directories(directory, ec);
        if (ec) throw RegistryError("cannot create " + directory.string() + ": " + ec.message());
        if (isPrivate) std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ec);
    }
    // O_EXCL makes creation a single step: if another process made the file since the check above,
    // EEXIST counts as success. SQLite accepts the empty file as an empty database.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, isPrivate ? 0600 : 0644);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw RegistryError("cannot create " + file.string());
    }
}

void SqliteRegistryStore::Write(const RegistryKeyPath& path, const std::function<void(SqliteDatabase&)>& work) {
    PrepareHiveFile(path.hive);
    SqliteDatabase db(files_.FileOf(path.hive), SqliteDatabase::Mode::ReadWrite, busyTimeoutMs_);
    // IMMEDIATE takes the write lock up front, so two writers queue on the busy
    // timeout instead of failing halfway through.
    // A failure leaves the transaction open; closing the connection rolls it back.
    db.Execute("BEGIN IMMEDIATE");
    // Running the schema inside the transaction gives a new hive its tables together with its
    // first change; if the work fails, they are rolled back too.
    db.Execute(kSchema);
    work(db);
    db.Execute("COMMIT");
}

bool SqliteRegistryStore::KeyExists(const std::string& keyPath) {
    const auto path = RegistryKeyPath::Parse(keyPath);
    // Read raises an error for a hive file that does not exist, and here that simply means no.
    // Parsing stays outside the try, so a malformed path still raises.
    try {
        return Read<bool>(path, [&](SqliteDatabase& db) { return FindKey(db, path.keys).has_value(); });
    } catch (const RegistryError&) {
        return false;
    }
}

std::vector<RegistryValue> SqliteRegistryStore::ListValues(const std::string& keyPath) {
    const auto path = RegistryKeyPath::Parse(keyPath);
    return Read<std::vector<RegistryValue>>(path, [&](SqliteDatabase& db) {
        const auto key = OpenKey(db, path);
        SqliteStatement query(db, "SELECT name, data FROM reg_values WHERE key_id = ?1 ORDER BY seq");
        query.Bind(1, key);
        std::vector<RegistryValue> values;
        while (query.Step()) values.push_back({query.ColumnText(0), query.ColumnText(1)});
        return values;
    });
}

std::vector<std::string> SqliteRegistryStore::ListSubKeys(const std::string& keyPath) {
    const auto path = RegistryKeyPath::Parse(keyPath);
    return Read<std::vector<std::string>>(path, [&](SqliteDatabase& db) {
        const auto key = OpenKey(db, path);
        SqliteStatement query(db, "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY folded");
        query.Bind(1, key);
        std::vector<std::string> names;
        while (query.Step()) names.push_back(query.ColumnText(0));
        return names;
    });
}

bool SqliteRegistryStore::DeleteValue(const std::string& keyPath, const std::string& valueName) {
    const auto path = RegistryKeyPath::Parse(keyPath);
    // Set inside the lambda but returned only after Write has committed; a failed COMMIT throws
    // instead of reporting a removal.
    bool removed = false;
    Write(path, [&](SqliteDatabase& db) { removed = RemoveValue(db, OpenKey(db, path), valueName); });
    return removed;
}

void SqliteRegistryStore::SetValue(const std::string& keyPath, const std::string& valueName,
                                   const std::string& data) {
    const auto path = RegistryKeyPath::Parse(keyPath);
    Write(path, [&](SqliteDatabase& db) {
        const auto key = OpenKey(db, path);
        // Replacing is delete plus insert, so the value takes the new spelling and a new seq. With
        // A at 1 and B at 2, setting A again stores it at 3, and the listing becomes B, A.
        RemoveValue(db, key, valueName);
        SqliteStatement insert(db, "INSERT INTO reg_values(key_id, name, folded, data) VALUES(?1, ?2, ?3, ?4)");
        insert.Bind(1, key).Bind(2, valueName).Bind(3, Fold(valueName)).Bind(4, data).Run();
    });
}

void SqliteRegistryStore::CreateKey(const std::string& parentPath, const std::string& name) {
    // A name holding a backslash would be stored as one row that no parsed path could reach, since
    // parsing splits there.
    ValidateKeyName(name);
    const auto path = RegistryKeyPath::Parse(parentPath);
    Write(path, [&](SqliteDatabase& db) { AddChild(db, OpenKey(db, path), name); });
}

void SqliteRegistryStore::CreateKeyPath(const std::string& keyPath) {
    const auto path = RegistryKeyPath::Parse(keyPath);
    Write(path, [&](SqliteDatabase& db) {
        std::int64_t id = kHiveKeyId;
        // Only missing levels are inserted, and all of them commit together. With no keys in the
        // path, the loop does nothing and just the hive file and its tables are made.
        for (const auto& name : path.keys) id = AddChild(db, id, name);
    });
}

bool SqliteRegistryStore::DeleteKeyTree(const std::string& keyPath) {
    const auto path = RegistryKeyPath::Parse(keyPath);
    // Without this check FindKey would return 0 for the empty list, and the delete would empty the
    // hive.
    if (path.keys.empty()) throw RegistryError("a hive cannot be deleted: " + path.ToString());
    std::error_code ec;
    // Checked before Write, because Write would create the missing hive file just to find nothing
    // in it.
    if (!std::filesystem::exists(files_.FileOf(path.hive), ec)) return false;
    bool removed = false;
    Write(path, [&](SqliteDatabase& db) {
        const auto key = FindKey(db, path.keys);
        if (!key) return;
        RemoveKeyTree(db, *key);
        removed = true;
    });
    return removed;
}

}  // namespace zandrel::registry
