#pragma once
// The hook the host hands a tool's command: through it the tool reaches the
// host's catalog and its selection.

namespace quarnet {
class HostCatalog;
}

namespace zandrel {

class HostHook {
public:
    virtual ~HostHook() = default;
    // None when the host has no catalog at hand.
    virtual quarnet::HostCatalog* Catalog() = 0;
};

}  // namespace zandrel
