#pragma once
// Where the toolbox's own help pages are: the help folder the tools share,
// share/quarnet/help beside the program's bin/ (in an installation and in a
// build tree alike), its Zandrel/ pages.

#include <filesystem>
#include <optional>
#include <string>

namespace zandrel {

inline constexpr const char* kHostHelpOverview = "overview.html";

// The page, when it is there; programFolder: the folder of the running program.
std::optional<std::filesystem::path> HostHelpPage(const std::filesystem::path& programFolder, const std::string& page);

}  // namespace zandrel
