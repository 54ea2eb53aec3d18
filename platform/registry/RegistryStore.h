#pragma once
// A registry-shaped settings store: hives of keys, each key holding named
// text values and sub keys. Keys are addressed by a full path that begins with
// a backslash and the hive name, "\HKEY_CURRENT_USER\Software\...". Key and
// value names compare case-insensitively and keep the case they were written in.

#include <stdexcept>
#include <string>
#include <vector>

namespace zandrel::registry {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RegistryValue {
    std::string name;
    std::string data;
};

// Every operation raises RegistryError when the key cannot be opened or the
// store cannot be read or written (missing, unreadable, locked, corrupt).
class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    virtual bool KeyExists(const std::string& keyPath) = 0;
    // The key's values in the order they were added.
    virtual std::vector<RegistryValue> ListValues(const std::string& keyPath) = 0;
    virtual std::vector<std::string> ListSubKeys(const std::string& keyPath) = 0;
    // Removes the value of that name; false when the key has none.
    virtual bool DeleteValue(const std::string& keyPath, const std::string& valueName) = 0;
    // Adds the value, replacing one of the same name; the key must exist.
    virtual void SetValue(const std::string& keyPath, const std::string& valueName, const std::string& data) = 0;
    // Adds the sub key under an existing key; an existing sub key is kept.
    virtual void CreateKey(const std::string& parentPath, const std::string& name) = 0;
    // Creates the key and every missing key above it.
    virtual void CreateKeyPath(const std::string& keyPath) = 0;
    // Removes the key with every key and value below it; false when there is
    // no such key. A hive itself cannot be removed.
    virtual bool DeleteKeyTree(const std::string& keyPath) = 0;
};

}  // namespace zandrel::registry
