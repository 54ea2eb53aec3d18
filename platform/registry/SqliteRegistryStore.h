#pragma once
// The registry store on SQLite, one database file per hive. Every operation
// opens the hive, does its work in one transaction and closes it again, so
// several processes share a hive safely: writers wait for each other up to
// the busy timeout and then fail rather than lose a write.

#include <functional>
#include <optional>

#include "platform/registry/RegistryHiveFiles.h"
#include "platform/registry/RegistryKeyPath.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel::registry {

class SqliteDatabase;

class SqliteRegistryStore final : public RegistryStore {
public:
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    explicit SqliteRegistryStore(RegistryHiveFiles files = RegistryHiveFiles::FromEnvironment(),
                                 int busyTimeoutMs = kDefaultBusyTimeoutMs);

    bool KeyExists(const std::string& keyPath) override;
    std::vector<RegistryValue> ListValues(const std::string& keyPath) override;
    std::vector<std::string> ListSubKeys(const std::string& keyPath) override;
    bool DeleteValue(const std::string& keyPath, const std::string& valueName) override;
    void SetValue(const std::string& keyPath, const std::string& valueName, const std::string& data) override;
    void CreateKey(const std::string& parentPath, const std::string& name) override;
    void CreateKeyPath(const std::string& keyPath) override;
    bool DeleteKeyTree(const std::string& keyPath) override;

private:
    template <typename Result>
    Result Read(const RegistryKeyPath& path, const std::function<Result(SqliteDatabase&)>& work);
    void Write(const RegistryKeyPath& path, const std::function<void(SqliteDatabase&)>& work);
    void PrepareHiveFile(const std::string& hive) const;

    RegistryHiveFiles files_;
    int busyTimeoutMs_;
};

}  // namespace zandrel::registry
