#pragma once
// Reads a folder for the catalog: tells coverages, grids, folders and files
// apart, leaves out what belongs to a workspace rather than to the user, and
// puts the entries in the catalog's order.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/host/catalog/CatalogEntry.h"

namespace zandrel {

class CatalogFolderReader {
public:
    // The shown entries of folder, in catalog order; none when it cannot be read.
    static std::vector<CatalogEntry> ReadFolder(const std::filesystem::path& folder);
    // The kind of what path names now; none when nothing is there.
    static std::optional<CatalogItemKind> KindOf(const std::filesystem::path& path);
    // Folders and datasets before files, then by name ignoring case.
    static bool ComesBefore(const CatalogEntry& a, const CatalogEntry& b);
    // A workspace's info folder holds the tables of its coverages and grids.
    static bool HoldsInfoFolder(const std::filesystem::path& folder);

private:
    static bool IsHidden(const std::filesystem::directory_entry& entry);
    static CatalogItemKind KindOfFolder(const std::filesystem::path& folder);
};

}  // namespace zandrel
