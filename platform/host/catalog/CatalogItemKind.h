#pragma once
// What a catalog item stands for on disk.

namespace zandrel {

enum class CatalogItemKind { Folder, Coverage, Grid, File };

}  // namespace zandrel
