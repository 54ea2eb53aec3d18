#pragma once
// The registry layer of the tool. Every operation catches its own errors: the
// store's failures never reach the user; reads give their default, writes are
// dropped and answer 1.

#include <string>

namespace zandrel::registry {
class RegistryStore;
}

namespace quarnet {

class RegistryAccess {
public:
    explicit RegistryAccess(zandrel::registry::RegistryStore& store) : store_(store) {}

    // The first value of the key whose name equals valueName, ignoring case;
    // defaultValue when the key cannot be opened or holds no such value.
    std::string ReadRegistryValue(const std::string& keyPath, const std::string& valueName,
                                  const std::string& defaultValue) const;
    // 0 when a value of that name was removed; 1 when none was found or the
    // key cannot be opened.
    int DeleteRegistryValue(const std::string& keyPath, const std::string& valueName) const;
    // Adds the sub key under an existing key: 0 on success, 1 on failure.
    int CreateRegistryKey(const std::string& parentPath, const std::string& name) const;
    // Adds the string value to an existing key: 0 on success, 1 on failure.
    int AddRegistryValue(const std::string& keyPath, const std::string& valueName, const std::string& text) const;
    bool RegistryKeyExists(const std::string& keyPath) const;

private:
    zandrel::registry::RegistryStore& store_;
};

}  // namespace quarnet
