#pragma once
// A parsed key path: the hive and the key names below it.

#include <string>
#include <string_view>
#include <vector>

namespace zandrel::registry {

struct RegistryKeyPath {
    std::string hive;               // canonical hive name, "HKEY_CURRENT_USER"
    std::vector<std::string> keys;  // key names below the hive, outermost first

    // Accepts "\HIVE\a\b", "HIVE\a\b\" and the short hive names HKCU and HKLM.
    // Raises RegistryError for an unknown hive or an empty key name.
    static RegistryKeyPath Parse(std::string_view path);
    std::string ToString() const;
};

inline constexpr const char* kCurrentUserHive = "HKEY_CURRENT_USER";
inline constexpr const char* kLocalMachineHive = "HKEY_LOCAL_MACHINE";

}  // namespace zandrel::registry
