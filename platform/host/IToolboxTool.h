/*
 * Lets a host run a toolbox tool, give it the engine object and set its modality.
 */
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
    static constexpr const char* kInterfaceId = "{9C4E7B12-3A6F-4D85-B2E0-51C8A7F3D964}";

    virtual ~IToolboxTool() = default;
    // Input can be missing in two ways: no value at all, or a ToolInput holding std::monostate. An
    // implementation has to handle both.
    virtual void ExecuteTool(const std::optional<ToolInput>& inputData) = 0;
    virtual void SetVelObject(std::shared_ptr<vel::VelAutomationServer> engine) = 0;
    virtual std::shared_ptr<vel::VelAutomationServer> VelObject() = 0;
    virtual void SetModality(std::int32_t modality) = 0;
    virtual std::int32_t Modality() = 0;
};

}  // namespace zandrel
