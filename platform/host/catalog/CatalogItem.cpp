/*
 * Keeps the nodes of the catalog tree: each item owns its children and points back to its parent.
 * Inserting and removing both renumber the rows that follow, so a child's Row() matches its index.
 */
#include "platform/host/catalog/CatalogItem.h"

namespace zandrel {

CatalogItem::CatalogItem(std::filesystem::path path, CatalogItemKind kind, CatalogItem* parent)
    : path_(std::move(path)), kind_(kind), parent_(parent) {}

CatalogItem* CatalogItem::Child(int row) const {
    if (row < 0 || row >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(row)].get();
}

int CatalogItem::FindChild(const std::string& fileName) const {
    for (int row = 0; row < ChildCount(); ++row) {
        if (Child(row)->FileName() == fileName) return row;
    }
    return -1;
}

// The row must lie from 0 to ChildCount(). The returned pointer survives later insertions, since
// the vector moves only the owning pointers, not the items.
CatalogItem* CatalogItem::InsertChild(int row, const std::string& fileName, CatalogItemKind kind) {
    auto child = std::make_unique<CatalogItem>(path_ / fileName, kind, this);
    CatalogItem* inserted = child.get();
    children_.insert(children_.begin() + row, std::move(child));
    RenumberFrom(row);
    return inserted;
}

// The row must name an existing child; its whole subtree is destroyed with it.
void CatalogItem::RemoveChild(int row) {
    children_.erase(children_.begin() + row);
    RenumberFrom(row);
}

// Rows are kept in the items so that the model's parent() need not search.
void CatalogItem::RenumberFrom(int row) {
    for (int i = row; i < ChildCount(); ++i) children_[static_cast<std::size_t>(i)]->row_ = i;
}

}  // namespace zandrel
