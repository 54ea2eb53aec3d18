#pragma once
// The catalog as the tools see it: the user's selection in the catalog tree,
// its current location, and the refresh after a run changed a folder.

#include "execution/CatalogApplication.h"
#include "platform/host/HostCatalog.h"

class QTreeView;

namespace zandrel {

class CatalogModel;

class CatalogSelection final : public quarnet::HostCatalog, public quarnet::CatalogApplication {
public:
    CatalogSelection(QTreeView& view, CatalogModel& model) : view_(view), model_(model) {}

    ostrel::NameList SelectedNames() override;
    ostrel::NamePtr LocationName() override;
    bool LocationIsCatalogRoot() override;

    bool NotifyUpdated(const std::string& fullName, int datasetKind) override;
    void RefreshFolder(const std::string& folder) override;

private:
    QTreeView& view_;
    CatalogModel& model_;
};

}  // namespace zandrel
