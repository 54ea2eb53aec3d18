#pragma once
// Dataset folders written on other systems may spell their file names in
// either case (W001001.ADF); the tool looks its marker files up ignoring case.

#include <filesystem>
#include <optional>
#include <string_view>

namespace quarnet {

// The entry of folder whose name equals name ignoring case; the exact
// spelling wins when both exist. None when the folder cannot be read.
std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& folder, std::string_view name);

bool HasFileIgnoringCase(const std::filesystem::path& folder, std::string_view name);
bool HasFolderIgnoringCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace quarnet
