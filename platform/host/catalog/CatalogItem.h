#pragma once
// One node of the catalog tree. A folder's children are read on first need;
// until then the folder is not fetched and has none.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/catalog/CatalogItemKind.h"

namespace zandrel {

class CatalogItem {
public:
    CatalogItem(std::filesystem::path path, CatalogItemKind kind, CatalogItem* parent = nullptr);
    CatalogItem(const CatalogItem&) = delete;
    CatalogItem& operator=(const CatalogItem&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string FileName() const { return path_.filename().string(); }
    CatalogItemKind Kind() const { return kind_; }
    CatalogItem* Parent() const { return parent_; }
    // The position under the parent; 0 for the top item.
    int Row() const { return row_; }

    bool IsExpandable() const { return kind_ == CatalogItemKind::Folder; }
    bool IsFetched() const { return fetched_; }
    void MarkFetched() { fetched_ = true; }

    int ChildCount() const { return static_cast<int>(children_.size()); }
    CatalogItem* Child(int row) const;
    // The row of the child with exactly that file name; -1 when there is none.
    int FindChild(const std::string& fileName) const;
    CatalogItem* InsertChild(int row, const std::string& fileName, CatalogItemKind kind);
    void RemoveChild(int row);

private:
    void RenumberFrom(int row);

    std::filesystem::path path_;
    CatalogItemKind kind_;
    CatalogItem* parent_;
    int row_ = 0;
    bool fetched_ = false;
    std::vector<std::unique_ptr<CatalogItem>> children_;
};

}  // namespace zandrel
