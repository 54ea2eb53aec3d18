#pragma once
// The toolbox tool interface, in its slot order.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/host/ToolInput.h"

namespace vel {
class VelAutomationServer;
}

namespace zandrel {

class IToolboxTool {
public:
    virtual ~IToolboxTool() = default;
    virtual void ExecuteTool(const std::optional<ToolInput>& inputData) = 0;
    virtual void SetVelObject(std::shared_ptr<vel::VelAutomationServer> engine) = 0;
    virtual std::shared_ptr<vel::VelAutomationServer> VelObject() = 0;
    virtual void SetModality(std::int32_t modality) = 0;
    virtual std::int32_t Modality() = 0;
};

}  // namespace zandrel
