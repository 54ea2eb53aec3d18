#pragma once
// The host's engine-object interface, in its slot order.

#include <memory>

namespace vel {
class VelAutomationServer;
}

namespace zandrel {

class IZandrelODE {
public:
    virtual ~IZandrelODE() = default;
    virtual void SetVelObject(std::shared_ptr<vel::VelAutomationServer> engine) = 0;
    virtual std::shared_ptr<vel::VelAutomationServer> VelObject() = 0;
};

}  // namespace zandrel
