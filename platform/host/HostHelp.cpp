#include "platform/host/HostHelp.h"

namespace zandrel {

std::optional<std::filesystem::path> HostHelpPage(const std::filesystem::path& programFolder, const std::string& page) {
    const std::filesystem::path file = programFolder / ".." / "share" / "quarnet" / "help" / "Zandrel" / page;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file.lexically_normal();
}

}  // namespace zandrel
