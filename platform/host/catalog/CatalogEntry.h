#pragma once
// One entry of a folder as the catalog shows it: its file name and its kind.

#include <string>

#include "platform/host/catalog/CatalogItemKind.h"

namespace zandrel {

struct CatalogEntry {
    std::string name;
    CatalogItemKind kind = CatalogItemKind::File;

    bool operator==(const CatalogEntry&) const = default;
};

}  // namespace zandrel
