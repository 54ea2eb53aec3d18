#pragma once
// The host's engine-object interface, in its slot order.

#include <memory>

namespace vel {
class VelAutomationServer;
}

namespace zandrel {

class IZandrelODE {
public:
    static constexpr const char* kInterfaceId = "{72B9C4E1-6D3F-4A28-8B5C-E0F1A9D27C46}";

    virtual ~IZandrelODE() = default;
    virtual void SetVelObject(std::shared_ptr<vel::VelAutomationServer> engine) = 0;
    virtual std::shared_ptr<vel::VelAutomationServer> VelObject() = 0;
};

}  // namespace zandrel
