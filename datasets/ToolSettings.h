#pragma once
// The tool's settings of one host process: a key per host instance below the
// settings root, with sections below it that the tool adds as it needs them.
// The host creates the instance key; without it nothing is written.

#include <map>
#include <string>
#include <utility>

namespace quarnet {

class NumberService;
class RegistryAccess;
class WindowPlacement;

class ToolSettings {
public:
    ToolSettings(const RegistryAccess& registry, const NumberService& numbers,
                 std::string instanceId = CurrentProcessInstanceId());

    // The decimal id of the process that hosts the tool.
    static std::string CurrentProcessInstanceId();
    const std::string& GetInstanceId() const { return instanceId_; }

    std::string ReadToolSetting(const std::string& instance, const std::string& section,
                                const std::string& valueName, const std::string& defaultValue) const;
    void WriteToolSetting(const std::string& instance, const std::string& section, const std::string& valueName,
                          const std::string& text) const;
    // Between the two calls (which nest) writes are kept and read back here,
    // and the last value of each name is written at the end: a check of many
    // rows remembers its folders once, not once a row.
    void HoldWrites() const;
    void WriteHeldValues() const;

    // The same, for this host instance.
    std::string Read(const std::string& section, const std::string& valueName, const std::string& defaultValue) const;
    void Write(const std::string& section, const std::string& valueName, const std::string& text) const;

    // Raises ToolError when the stored text is not a truth value.
    bool IsToolRunning() const;
    void SetToolRunning(bool running) const;

    // The host's "always on top" setting; any other text than "1" is false.
    bool AlwaysOnTop() const;

    std::string GetInputPath() const;
    std::string GetOutputPath() const;
    // Upper-cases the first character of path (the caller's text changes too)
    // and remembers it.
    void SaveInputPath(std::string& path) const;
    void SaveOutputPath(std::string& path) const;

    // Raises ToolError when a stored position is not a number.
    void RestoreWindowPosition(WindowPlacement& form) const;
    void SaveWindowPosition(const WindowPlacement& form) const;

private:
    std::string SectionKey(const std::string& instance, const std::string& section) const;
    std::string ReadFolder(const char* valueName) const;

    const RegistryAccess& registry_;
    const NumberService& numbers_;
    std::string instanceId_;
    struct SettingPlace {
        std::string instance, section, valueName;
    };
    // By key and lower-case value name: where the value goes, and its text.
    mutable std::map<std::pair<std::string, std::string>, std::pair<SettingPlace, std::string>> held_;
    mutable int holding_ = 0;
};

}  // namespace quarnet
