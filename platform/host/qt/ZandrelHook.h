#pragma once
// The hook the host hands its tools' commands.

#include "platform/host/HostHook.h"
#include "platform/host/qt/CatalogSelection.h"

namespace zandrel {

class ZandrelHook final : public HostHook {
public:
    explicit ZandrelHook(CatalogSelection& catalog) : catalog_(catalog) {}
    quarnet::HostCatalog* Catalog() override { return &catalog_; }
    quarnet::CatalogApplication* Application() override { return &catalog_; }

private:
    CatalogSelection& catalog_;
};

}  // namespace zandrel
