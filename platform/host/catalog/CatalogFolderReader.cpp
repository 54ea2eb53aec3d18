#include "platform/host/catalog/CatalogFolderReader.h"

#include <algorithm>
#include <tuple>

#include "common/AsciiText.h"
#include "common/FileNameLookup.h"
#include "platform/objects/DatasetOpener.h"

namespace zandrel {

namespace fs = std::filesystem;

std::vector<CatalogEntry> CatalogFolderReader::ReadFolder(const fs::path& folder) {
    std::vector<CatalogEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (IsHidden(*it)) continue;
        if (const auto kind = KindOf(it->path())) entries.push_back({it->path().filename().string(), *kind});
    }
    std::sort(entries.begin(), entries.end(), ComesBefore);
    return entries;
}

std::optional<CatalogItemKind> CatalogFolderReader::KindOf(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    return fs::is_directory(status) ? KindOfFolder(path) : CatalogItemKind::File;
}

bool CatalogFolderReader::ComesBefore(const CatalogEntry& a, const CatalogEntry& b) {
    const bool aIsFile = a.kind == CatalogItemKind::File;
    const bool bIsFile = b.kind == CatalogItemKind::File;
    // The exact name breaks ties, so that "Roads" and "roads" keep one order.
    return std::forward_as_tuple(aIsFile, quarnet::ToLowerAscii(a.name), a.name) <
           std::forward_as_tuple(bIsFile, quarnet::ToLowerAscii(b.name), b.name);
}

bool CatalogFolderReader::HoldsInfoFolder(const fs::path& folder) {
    try {
        return quarnet::HasFolderIgnoringCase(folder, "info");
    } catch (const fs::filesystem_error&) {
        return false;
    }
}

// A workspace's info folder belongs to its coverages. A name that starts with
// a dot is hidden as in any file browser: the lock files next to datasets and
// the folders outputs are being written in, none of which is a dataset.
bool CatalogFolderReader::IsHidden(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.')) return true;
    std::error_code ec;
    return quarnet::EqualsIgnoreCase(name, "info") && entry.is_directory(ec);
}

CatalogItemKind CatalogFolderReader::KindOfFolder(const fs::path& folder) {
    // A folder whose listing fails half way is still shown, as a plain folder.
    try {
        if (ostrel::DatasetOpener::IsCoverageFolder(folder)) return CatalogItemKind::Coverage;
        if (ostrel::DatasetOpener::IsGridFolder(folder)) return CatalogItemKind::Grid;
    } catch (const fs::filesystem_error&) {
    }
    return CatalogItemKind::Folder;
}

}  // namespace zandrel
