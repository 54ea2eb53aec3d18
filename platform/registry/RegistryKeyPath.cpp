/*
 * Turns a textual key path into a canonical hive name plus the key names below it, and back into
 * text. Only the hive is normalised; key names keep the case they were typed in.
 */
#include "platform/registry/RegistryKeyPath.h"

#include "common/AsciiText.h"
#include "common/TextSplit.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel::registry {
namespace {

std::string CanonicalHive(std::string_view name) {
    using quarnet::EqualsIgnoreCase;
    if (EqualsIgnoreCase(name, kCurrentUserHive) || EqualsIgnoreCase(name, "HKCU")) return kCurrentUserHive;
    if (EqualsIgnoreCase(name, kLocalMachineHive) || EqualsIgnoreCase(name, "HKLM")) return kLocalMachineHive;
    throw RegistryError("unknown registry hive: " + std::string(name));
}

}  // namespace

RegistryKeyPath RegistryKeyPath::Parse(std::string_view path) {
    // One backslash is dropped at each end, so "\HKCU\Software\" gives the hive HKEY_CURRENT_USER
    // and one key, "Software". For "\" alone, the second test sees an empty view and leaves it be.
    if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    const std::vector<std::string> parts = quarnet::SplitAt(path, "\\");
    RegistryKeyPath parsed;
    parsed.hive = CanonicalHive(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty()) throw RegistryError("empty key name in registry path: " + std::string(path));
        parsed.keys.push_back(parts[i]);
    }
    return parsed;
}

std::string RegistryKeyPath::ToString() const {
    std::string text = "\\" + hive;
    for (const auto& key : keys) text += "\\" + key;
    return text;
}

}  // namespace zandrel::registry
