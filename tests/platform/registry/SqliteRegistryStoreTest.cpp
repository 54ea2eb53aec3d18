/*
 * Runs the registry store on SQLite files in a temporary folder, one file for each hive, made by a
 * write and not by a read. Keys and values are written through the store and read back by
 * differently spelled paths. Failures throw RegistryError, whereas KeyExists answers false for
 * what it cannot find or read. Two tests work on the hive file directly, one with garbage bytes
 * and one with a second SQLite connection that locks it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/TempDir.h"

namespace zandrel::registry {
namespace {

using quarnet::testing::TempDir;

constexpr const char* kZandrel = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel";

class SqliteRegistryStoreTest : public ::testing::Test {
protected:
    // The timeout is in milliseconds; the lock test passes a short one so that it need not wait
    // out the default.
    SqliteRegistryStore MakeStore(int busyTimeoutMs = 2000) {
        return SqliteRegistryStore(RegistryHiveFiles(dir_.Path()), busyTimeoutMs);
    }
    std::filesystem::path UserHive() const { return dir_ / "HKEY_CURRENT_USER.db"; }

    TempDir dir_;
};

TEST_F(SqliteRegistryStoreTest, KeysAndValuesIgnoreCaseAndKeepTheirSpelling) {
    auto store = MakeStore();
    store.CreateKeyPath(kZandrel);
    store.CreateKey(kZandrel, "4242");
    EXPECT_TRUE(store.KeyExists("\\hkey_current_user\\SOFTWARE\\ostrel\\zandrel\\4242"));
    // The short hive name, no leading backslash and a trailing one still lead to the same key.
    EXPECT_TRUE(store.KeyExists("HKCU\\Software\\Ostrel\\Zandrel\\4242\\"));
    store.CreateKey("\\HKEY_CURRENT_USER\\software\\OSTREL\\Zandrel", "4242");  // already there: kept
    EXPECT_EQ(store.ListSubKeys(kZandrel), std::vector<std::string>{"4242"});

    const std::string key = std::string(kZandrel) + "\\4242";
    store.SetValue(key, "input path", "/old");
    store.SetValue(key, "Other", "x");
    // Replaces the value set as "input path": the new spelling is kept, and it is now listed after
    // Other.
    store.SetValue(key, "Input Path", "/new");
    const auto values = store.ListValues(key);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "Other");
    EXPECT_EQ(values[1].name, "Input Path");
    EXPECT_EQ(values[1].data, "/new");
    EXPECT_TRUE(store.DeleteValue(key, "INPUT PATH"));
    EXPECT_FALSE(store.DeleteValue(key, "Input Path"));
}

TEST_F(SqliteRegistryStoreTest, MissingKeysCannotBeOpened) {
    auto store = MakeStore();
    EXPECT_THROW(store.ListValues(kZandrel), RegistryError);  // no hive file yet
    EXPECT_FALSE(std::filesystem::exists(UserHive())) << "a read created the store";
    store.CreateKeyPath(kZandrel);
    // CreateKey adds one level and needs its parent, here the missing \1\2; CreateKeyPath above
    // makes the missing levels too.
    EXPECT_THROW(store.CreateKey(std::string(kZandrel) + "\\1\\2", "3"), RegistryError);
    EXPECT_THROW(store.SetValue(std::string(kZandrel) + "\\1", "a", "b"), RegistryError);
    EXPECT_THROW(store.DeleteValue(std::string(kZandrel) + "\\1", "a"), RegistryError);
    EXPECT_THROW(store.ListValues("\\HKEY_NOWHERE\\x"), RegistryError);
    // Two backslashes in a row leave an empty key name, which is refused just as the empty name
    // below.
    EXPECT_THROW(store.ListValues(std::string(kZandrel) + "\\\\Settings"), RegistryError);
    EXPECT_THROW(store.CreateKey(kZandrel, ""), RegistryError);
    EXPECT_FALSE(store.KeyExists(std::string(kZandrel) + "\\1"));
}

TEST_F(SqliteRegistryStoreTest, DeletingAKeyRemovesItsWholeTreeAndNothingElse) {
    auto store = MakeStore();
    const std::string instance = std::string(kZandrel) + "\\4242";
    store.CreateKeyPath(instance + "\\Settings\\Deep");
    // A neighbour with a similar name and the same value name, to show that the deletion stays
    // within 4242.
    store.CreateKeyPath(std::string(kZandrel) + "\\4243\\Settings");
    store.SetValue(instance + "\\Settings", "ToolCurrentlyRunning", "1");
    store.SetValue(instance + "\\Settings\\Deep", "x", "y");
    store.SetValue(std::string(kZandrel) + "\\4243\\Settings", "ToolCurrentlyRunning", "0");

    EXPECT_TRUE(store.DeleteKeyTree(instance));
    EXPECT_FALSE(store.KeyExists(instance + "\\Settings"));
    EXPECT_EQ(store.ListSubKeys(kZandrel), std::vector<std::string>{"4243"});
    EXPECT_EQ(store.ListValues(std::string(kZandrel) + "\\4243\\Settings").size(), 1u);
    // A new key of the same name starts empty: no value of the old one survives.
    store.CreateKeyPath(instance + "\\Settings\\Deep");
    EXPECT_TRUE(store.ListValues(instance + "\\Settings\\Deep").empty());

    EXPECT_FALSE(store.DeleteKeyTree(std::string(kZandrel) + "\\9999"));
    // Deleting in a hive with no file answers false, unlike a read, which throws; a hive's root
    // cannot be deleted at all.
    EXPECT_FALSE(MakeStore().DeleteKeyTree("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\x")) << "no machine hive yet";
    EXPECT_THROW(store.DeleteKeyTree("\\HKEY_CURRENT_USER"), RegistryError);
}

TEST_F(SqliteRegistryStoreTest, TheUserHiveIsPrivate) {
    auto store = MakeStore();
    store.CreateKeyPath(kZandrel);
    struct stat info {};
    ASSERT_EQ(stat(UserHive().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    store.CreateKeyPath("\\HKEY_LOCAL_MACHINE\\SOFTWARE");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "HKEY_LOCAL_MACHINE.db"));
}

TEST_F(SqliteRegistryStoreTest, ACorruptStoreFailsWithoutBeingChanged) {
    std::mt19937 random(7);
    std::string garbage(8192, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    std::ofstream(UserHive(), std::ios::binary) << garbage;

    auto store = MakeStore();
    EXPECT_THROW(store.ListValues(kZandrel), RegistryError);
    // CreateKeyPath makes a missing hive, but must not replace one it cannot read.
    EXPECT_THROW(store.CreateKeyPath(kZandrel), RegistryError);
    EXPECT_THROW(store.SetValue(kZandrel, "a", "b"), RegistryError);
    EXPECT_FALSE(store.KeyExists(kZandrel));
    std::ifstream in(UserHive(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(SqliteRegistryStoreTest, ALockedStoreDropsTheWriteAfterTheTimeout) {
    auto store = MakeStore(100);
    store.CreateKeyPath(kZandrel);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(UserHive().c_str(), &other), SQLITE_OK);
    // The exclusive transaction holds the file, so the store waits its 100 ms and then throws, for
    // the read as for the write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(store.SetValue(kZandrel, "a", "b"), RegistryError);
    EXPECT_THROW(store.ListValues(kZandrel), RegistryError);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The write that timed out is dropped and not made up for later; the same store works again
    // once the lock is gone.
    EXPECT_TRUE(store.ListValues(kZandrel).empty());
    store.SetValue(kZandrel, "a", "b");
    EXPECT_EQ(store.ListValues(kZandrel).size(), 1u);
}

}  // namespace
}  // namespace zandrel::registry
