#pragma once
// The hook the host hands a tool's command: through it the tool reaches the
// host's catalog and its selection, and the running catalog application that
// is told what a run changed.

namespace quarnet {
class CatalogApplication;
class HostCatalog;
}  // namespace quarnet

namespace zandrel {

class HostHook {
public:
    virtual ~HostHook() = default;
    // None when the host has no catalog at hand.
    virtual quarnet::HostCatalog* Catalog() = 0;
    // None when no catalog application runs.
    virtual quarnet::CatalogApplication* Application() = 0;
};

}  // namespace zandrel
