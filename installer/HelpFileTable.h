#pragma once
// The help file's entry in the system's help-file table: its value names the
// folder that holds the help. Names compare case-insensitively, so a second
// installation updates the entry that a first one made, whatever its case.
// Store failures are raised as zandrel::registry::RegistryError.

#include <string>

namespace zandrel::registry {
class RegistryStore;
}

namespace quarnet::installer {

enum class HelpEntryChange { Added, Updated, Removed, Absent };

class HelpFileTable {
public:
    explicit HelpFileTable(zandrel::registry::RegistryStore& store) : store_(store) {}

    // Points the entry of helpFile at folder; adds the entry (and the table)
    // when there is none.
    HelpEntryChange Enter(const std::string& helpFile, const std::string& folder);
    // Removes the entry of helpFile; Absent when there is none.
    HelpEntryChange Remove(const std::string& helpFile);

private:
    bool HasEntry(const std::string& helpFile);
    // Sets the first value whose name contains nameText; false when none does.
    bool SetFirstValueNamed(const std::string& nameText, const std::string& data);

    zandrel::registry::RegistryStore& store_;
};

}  // namespace quarnet::installer
