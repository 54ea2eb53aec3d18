/*
 * Turns a catalog item's kind and path into the object library's name for it. Folders become
 * workspace names, coverages and grids become dataset names inside the workspace of their parent
 * folder, and files keep their full path.
 */
#include "platform/host/catalog/CatalogItemNames.h"

#include <memory>

#include "platform/host/catalog/CatalogFolderReader.h"

namespace zandrel {

namespace {

std::shared_ptr<ostrel::WorkspaceName> MakeWorkspaceName(const std::filesystem::path& folder, const char* factoryId) {
    return std::make_shared<ostrel::WorkspaceName>(folder.string(), factoryId);
}

// The choice is made from the disk at the time of the call, so a name made earlier keeps its
// factory even if the folder's content changes.
const char* WorkspaceFactoryOf(const std::filesystem::path& folder) {
    return CatalogFolderReader::HoldsInfoFolder(folder) ? ostrel::kCoverageWorkspaceFactory : kRasterWorkspaceFactory;
}

// Splits the path in two: /data/roads becomes dataset "roads" in the workspace /data.
ostrel::NamePtr MakeDatasetName(const std::filesystem::path& path, int type, const char* factoryId) {
    return std::make_shared<ostrel::DatasetName>(path.filename().string(), type,
                                                 MakeWorkspaceName(path.parent_path(), factoryId));
}

}  // namespace

ostrel::NamePtr MakeCatalogItemName(CatalogItemKind kind, const std::filesystem::path& path) {
    switch (kind) {
        case CatalogItemKind::Folder:
            return MakeWorkspaceName(path, WorkspaceFactoryOf(path));
        case CatalogItemKind::Coverage:
            return MakeDatasetName(path, ostrel::kFeatureDataset, ostrel::kCoverageWorkspaceFactory);
        case CatalogItemKind::Grid:
            return MakeDatasetName(path, ostrel::kRasterDataset, kRasterWorkspaceFactory);
        case CatalogItemKind::File:
            return std::make_shared<ostrel::FileName>(path.string());
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers
    // that check enum switches can point out a kind added later.
    return nullptr;
}

}  // namespace zandrel
