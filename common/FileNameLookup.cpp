#include "common/FileNameLookup.h"

#include "common/AsciiText.h"

namespace quarnet {

std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& folder,
                                                           std::string_view name) {
    std::error_code ec;
    const auto exact = folder / std::string(name);
    if (std::filesystem::exists(exact, ec)) return exact;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec) return std::nullopt;
    for (const auto& entry : entries) {
        if (EqualsIgnoreCase(entry.path().filename().string(), name)) return entry.path();
    }
    return std::nullopt;
}

bool HasFileIgnoringCase(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    const auto found = FindEntryIgnoringCase(folder, name);
    return found && std::filesystem::is_regular_file(*found, ec);
}

bool HasFolderIgnoringCase(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    const auto found = FindEntryIgnoringCase(folder, name);
    return found && std::filesystem::is_directory(*found, ec);
}

}  // namespace quarnet
