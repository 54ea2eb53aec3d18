/*
 * Reads and writes the tool's settings as text in the registry, under a key built from the root,
 * an instance and a section. The typed getters and setters go through Read and Write, which fill
 * in this object's instance, and from there to ReadToolSetting and WriteToolSetting. Those two
 * share the held values: while writes are held, a write goes to the map and a read looks there
 * before it asks the registry. Each HoldWrites needs its WriteHeldValues, or the values stay in
 * memory.
 */
#include "datasets/ToolSettings.h"

#include <unistd.h>

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "datasets/PathHelpers.h"
#include "datasets/PathRules.h"
#include "datasets/WindowPlacement.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryAccess.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {

ToolSettings::ToolSettings(const RegistryAccess& registry, const NumberService& numbers, std::string instanceId)
    : registry_(registry), numbers_(numbers), instanceId_(std::move(instanceId)) {}

std::string ToolSettings::CurrentProcessInstanceId() { return std::to_string(::getpid()); }

std::string ToolSettings::SectionKey(const std::string& instance, const std::string& section) const {
    return settings::kRoot + instance + "\\" + section;
}

std::string ToolSettings::ReadToolSetting(const std::string& instance, const std::string& section,
                                          const std::string& valueName, const std::string& defaultValue) const {
    const std::string key = SectionKey(instance, section);
    // A held value wins over the stored one, so code that writes and reads back within a hold sees
    // its own text. The name is compared in lower case because the store, too, ignores the case of
    // value names.
    if (const auto held = held_.find({key, ToLowerAscii(valueName)}); held != held_.end()) return held->second.second;
    return registry_.ReadRegistryValue(key, valueName, defaultValue);
}

void ToolSettings::WriteToolSetting(const std::string& instance, const std::string& section,
                                    const std::string& valueName, const std::string& text) const {
    const std::string key = SectionKey(instance, section);
    if (holding_ > 0) {
        // A later write to the same name replaces the earlier one. The place keeps the name as
        // last spelled, since the map's key has only its lower-case form.
        held_[{key, ToLowerAscii(valueName)}] = {SettingPlace{instance, section, valueName}, text};
        return;
    }
    if (!registry_.RegistryKeyExists(key)) registry_.CreateRegistryKey(settings::kRoot + instance, section);
    // The store replaces a value of the same name (in any case) in one step,
    // so a reader never sees the value missing in between.
    registry_.AddRegistryValue(key, valueName, text);
}

void ToolSettings::HoldWrites() const { ++holding_; }

// The last value of each name is written; writes are dropped on failure, as
// they always are.
void ToolSettings::WriteHeldValues() const {
    // Only the call that brings the count back to 0 writes: after two holds the first call returns
    // here and the second goes on. A call without a hold does nothing.
    if (holding_ == 0 || --holding_ > 0) return;
    // The count is 0 by now, so WriteToolSetting below goes to the registry and not back into the
    // map. The map is cleared explicitly because a move leaves its content unspecified.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& [name, value] : held) {
        const SettingPlace& place = value.first;
        WriteToolSetting(place.instance, place.section, place.valueName, value.second);
    }
}

std::string ToolSettings::Read(const std::string& section, const std::string& valueName,
                               const std::string& defaultValue) const {
    return ReadToolSetting(instanceId_, section, valueName, defaultValue);
}

void ToolSettings::Write(const std::string& section, const std::string& valueName, const std::string& text) const {
    WriteToolSetting(instanceId_, section, valueName, text);
}

bool ToolSettings::IsToolRunning() const {
    return numbers_.ToTruthValue(
        Read(ResText(settings::kSettingsSectionId), ResText(settings::kToolCurrentlyRunningId), "0"));
}

void ToolSettings::SetToolRunning(bool running) const {
    Write(ResText(settings::kSettingsSectionId), ResText(settings::kToolCurrentlyRunningId), running ? "1" : "0");
}

// Compares the text itself instead of converting it, so an odd stored text gives false here where
// IsToolRunning raises an error.
bool ToolSettings::AlwaysOnTop() const {
    return Read(ResText(settings::kSettingsSectionId), ResText(settings::kAlwaysOnTopId), "0") == "1";
}

std::string ToolSettings::ReadFolder(const char* valueName) const {
    const std::string folder = Read(settings::kSettingsSection, valueName, "");
    // A missing value reads as "" and takes the same way as a stored blank one, so callers get a
    // folder in both cases.
    return IsBlank(folder) ? PathRules::DefaultFolder() : folder;
}

std::string ToolSettings::GetInputPath() const { return ReadFolder(settings::kInputPath); }

std::string ToolSettings::GetOutputPath() const { return ReadFolder(settings::kOutputPath); }

void ToolSettings::SaveInputPath(std::string& path) const {
    path = CapitalizeFirst(path);
    Write(settings::kSettingsSection, settings::kInputPath, path);
}

void ToolSettings::SaveOutputPath(std::string& path) const {
    path = CapitalizeFirst(path);
    Write(settings::kSettingsSection, settings::kOutputPath, path);
}

void ToolSettings::RestoreWindowPosition(WindowPlacement& form) const {
    // Both numbers are read and converted before the window moves, so a bad top does not leave it
    // half moved. With nothing stored the window goes to 0, 0.
    const int left = numbers_.ToInteger(Read(settings::kSettingsSection, settings::kToolLeft, "0"));
    const int top = numbers_.ToInteger(Read(settings::kSettingsSection, settings::kToolTop, "0"));
    form.Move(left, top);
}

void ToolSettings::SaveWindowPosition(const WindowPlacement& form) const {
    // The position is skipped only when both edges are zero or less: -10, 40 is saved, while 0, 0
    // leaves the stored position as it was.
    if (form.Left() <= 0 && form.Top() <= 0) return;
    Write(settings::kSettingsSection, settings::kToolLeft, std::to_string(form.Left()));
    Write(settings::kSettingsSection, settings::kToolTop, std::to_string(form.Top()));
}

}  // namespace quarnet
