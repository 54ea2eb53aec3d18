/*
 * Answers the tools' questions about the catalog from the tree view's selection and current item,
 * and passes their change notices to the model. The view must show the model directly: the model
 * gives no name for an index that belongs to a proxy.
 */
#include "platform/host/qt/CatalogSelection.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <filesystem>

#include "platform/host/catalog/CatalogModel.h"

namespace zandrel {

ostrel::NameList CatalogSelection::SelectedNames() {
    ostrel::NameList names;
    // In the order the user selected them.
    const QModelIndexList rows = view_.selectionModel()->selectedRows();
    for (const auto& row : rows) {
        if (auto name = model_.NameOf(row)) names.push_back(std::move(name));
    }
    return names;
}

ostrel::NamePtr CatalogSelection::LocationName() {
    const QModelIndex current = view_.currentIndex();
    return current.isValid() ? model_.NameOf(current) : nullptr;
}

// The counterpart of LocationName: without a current item the location is the root, and the name
// is null.
bool CatalogSelection::LocationIsCatalogRoot() { return !view_.currentIndex().isValid(); }

bool CatalogSelection::NotifyUpdated(const std::string& fullName, int) {
    const std::filesystem::path dataset(fullName);
    const QModelIndex folder = model_.IndexOfPath(QString::fromStdString(dataset.parent_path().string()));
    if (!folder.isValid()) return false;
    // Updates the folder if it was read before. If it was not, this does nothing, and the lookup
    // below reads it, so the result tells in both cases whether the dataset is now shown.
    model_.Refresh(QString::fromStdString(dataset.parent_path().string()));
    return model_.IndexOfPath(QString::fromStdString(fullName)).isValid();
}

void CatalogSelection::RefreshFolder(const std::string& folder) { model_.Refresh(QString::fromStdString(folder)); }

}  // namespace zandrel
