#pragma once
// The host toolbox's own preferences, kept for the user across sessions:
// whether tool windows stay on top, and the precision of new and derived
// data. Each host instance hands them to its tools through its instance key.

#include <string>

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel {

struct HostPreferences {
    static constexpr const char* kKey = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel Host\\Preferences";

    bool alwaysOnTop = false;
    std::string precisionNew = "Single";         // Single or Double
    std::string precisionDerived = "Highest";    // Highest, Lowest, Single or Double

    // The stored preferences; what is missing or unreadable keeps its default.
    static HostPreferences Load(registry::RegistryStore& store);
    // Raises RegistryError when the store cannot be written.
    void Save(registry::RegistryStore& store) const;
};

}  // namespace zandrel
