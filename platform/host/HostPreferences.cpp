/*
 * Moves the preferences between the registry and a HostPreferences value. Load starts from the
 * defaults and overwrites only what it finds and accepts, so it needs no earlier Save. Save makes
 * the key if need be and writes all three values.
 */
#include "platform/host/HostPreferences.h"

#include <initializer_list>
#include <vector>

#include "common/AsciiText.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel {
namespace {

constexpr const char* kAlwaysOnTop = "AlwaysOnTop";
constexpr const char* kPrecisionNew = "PrecisionNew";
constexpr const char* kPrecisionDerived = "PrecisionDerived";

// A stored word that is not one of the allowed ones keeps the default.
void TakeWord(const std::string& stored, std::initializer_list<const char*> allowed, std::string& target) {
    // The target gets the spelling from the list, not the stored one: "double" becomes "Double".
    for (const char* word : allowed) {
        if (quarnet::EqualsIgnoreCase(stored, word)) target = word;
    }
}

}  // namespace

HostPreferences HostPreferences::Load(registry::RegistryStore& store) {
    HostPreferences preferences;
    std::vector<registry::RegistryValue> values;
    try {
        values = store.ListValues(kKey);
    } catch (const registry::RegistryError&) {
        // An unreadable key, such as one that was never saved, gives the defaults.
        return preferences;
    }
    for (const auto& value : values) {
        // Value names match in any case, but only the exact data "1" turns this on; other data,
        // even "true", gives false.
        if (quarnet::EqualsIgnoreCase(value.name, kAlwaysOnTop)) preferences.alwaysOnTop = value.data == "1";
        if (quarnet::EqualsIgnoreCase(value.name, kPrecisionNew)) {
            TakeWord(value.data, {"Single", "Double"}, preferences.precisionNew);
        }
        if (quarnet::EqualsIgnoreCase(value.name, kPrecisionDerived)) {
            TakeWord(value.data, {"Highest", "Lowest", "Single", "Double"}, preferences.precisionDerived);
        }
    }
    return preferences;
}

void HostPreferences::Save(registry::RegistryStore& store) const {
    store.CreateKeyPath(kKey);
    store.SetValue(kKey, kAlwaysOnTop, alwaysOnTop ? "1" : "0");
    store.SetValue(kKey, kPrecisionNew, precisionNew);
    store.SetValue(kKey, kPrecisionDerived, precisionDerived);
}

}  // namespace zandrel
