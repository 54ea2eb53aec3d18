/*
 * Reads the store anew on each call and keeps no copy of the table. A missing table counts as a
 * missing entry, so the key is tested before its values are listed, and Enter creates the key path
 * before it writes a new value.
 */
#include "installer/HelpFileTable.h"

#include "common/AsciiText.h"
#include "platform/registry/RegistryStore.h"
#include "ui/HelpTopics.h"

namespace quarnet::installer {

HelpEntryChange HelpFileTable::Enter(const std::string& helpFile, const std::string& folder) {
    if (HasEntry(helpFile) && SetFirstValueNamed(helpFile, folder)) return HelpEntryChange::Updated;
    store_.CreateKeyPath(kHelpFileTableKey);
    store_.SetValue(kHelpFileTableKey, helpFile, folder);
    return HelpEntryChange::Added;
}

HelpEntryChange HelpFileTable::Remove(const std::string& helpFile) {
    // Without a table there is nothing to delete, so the answer is Absent, the same as when
    // DeleteValue finds no such value.
    if (!store_.KeyExists(kHelpFileTableKey)) return HelpEntryChange::Absent;
    return store_.DeleteValue(kHelpFileTableKey, helpFile) ? HelpEntryChange::Removed : HelpEntryChange::Absent;
}

bool HelpFileTable::HasEntry(const std::string& helpFile) {
    if (!store_.KeyExists(kHelpFileTableKey)) return false;
    for (const auto& value : store_.ListValues(kHelpFileTableKey)) {
        if (EqualsIgnoreCase(value.name, helpFile)) return true;
    }
    return false;
}

bool HelpFileTable::SetFirstValueNamed(const std::string& nameText, const std::string& data) {
    for (const auto& value : store_.ListValues(kHelpFileTableKey)) {
        if (FindIgnoreCase(value.name, nameText) != std::string::npos) {
            store_.SetValue(kHelpFileTableKey, value.name, data);
            return true;
        }
    }
    return false;
}

}  // namespace quarnet::installer
