#pragma once
// Where the help topic of a context number is. The help-file table of the
// settings store names the folder of each help file; the help of "Quarnet.hlp"
// is a folder "Quarnet" there with one HTML page per context number.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quarnet {

class RegistryAccess;

inline constexpr const char* kHelpFileTableKey = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS\\HELP";
inline constexpr std::int32_t kOverviewTopic = 7200000;

// The page of the topic, or of the overview when the topic has none; none
// when the help is not installed. fallbackFolder is looked in when the table
// does not name the help file (the help beside the tool in a build tree).
std::optional<std::filesystem::path> LocateHelpTopic(const RegistryAccess& registry, const std::string& helpFile,
                                                     std::int32_t contextId, const std::filesystem::path& fallbackFolder);

}  // namespace quarnet
