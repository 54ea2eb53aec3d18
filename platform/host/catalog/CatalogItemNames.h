#pragma once
// The object library's name of a catalog item, as the tools read it.

#include <filesystem>

#include "platform/host/catalog/CatalogItemKind.h"
#include "platform/objects/Names.h"

namespace zandrel {

// Folders without coverages and the workspaces of grids.
inline constexpr const char* kRasterWorkspaceFactory = "ostrelCore.RasterWorkspaceFactory";

// A folder: its workspace; a coverage or grid: the dataset in its parent
// folder's workspace; a file: its file name. Looks at the disk for a folder,
// whose factory depends on whether it holds an info folder now.
ostrel::NamePtr MakeCatalogItemName(CatalogItemKind kind, const std::filesystem::path& path);

}  // namespace zandrel
