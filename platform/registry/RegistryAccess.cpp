/*
 * Passes each call to the store and turns any std::exception into an ordinary result, so a caller
 * cannot tell a failed store from a missing key or value.
 */
#include "platform/registry/RegistryAccess.h"

#include "common/AsciiText.h"
#include "platform/registry/RegistryStore.h"

namespace quarnet {

std::string RegistryAccess::ReadRegistryValue(const std::string& keyPath, const std::string& valueName,
                                              const std::string& defaultValue) const {
    try {
        for (const auto& value : store_.ListValues(keyPath)) {
            // A stored empty text counts as found and is returned as it is; the default stands in
            // only for a missing value.
            if (EqualsIgnoreCase(value.name, valueName)) return value.data;
        }
    } catch (const std::exception&) {
        // an unreadable store reads as an empty one
    }
    return defaultValue;
}

int RegistryAccess::DeleteRegistryValue(const std::string& keyPath, const std::string& valueName) const {
    try {
        return store_.DeleteValue(keyPath, valueName) ? 0 : 1;
    } catch (const std::exception&) {
        return 1;
    }
}

int RegistryAccess::CreateRegistryKey(const std::string& parentPath, const std::string& name) const {
    try {
        // The store keeps a sub key that already exists, so creating it twice answers 0 both
        // times.
        store_.CreateKey(parentPath, name);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

int RegistryAccess::AddRegistryValue(const std::string& keyPath, const std::string& valueName,
                                     const std::string& text) const {
    try {
        // The store replaces a value of the same name but does not create the key, so
        // CreateRegistryKey has to come first.
        store_.SetValue(keyPath, valueName, text);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

bool RegistryAccess::RegistryKeyExists(const std::string& keyPath) const {
    try {
        return store_.KeyExists(keyPath);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quarnet
