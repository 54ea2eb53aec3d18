#pragma once
// What the tool class asks of its dialog.

#include <cstdint>
#include <memory>

#include "platform/host/ToolInput.h"

namespace vel {
class VelAutomationServer;
}

namespace quarnet {

class ToolDialog {
public:
    virtual ~ToolDialog() = default;
    // Loading marks the tool as running in this host process.
    virtual void Load() = 0;
    // With no engine object the dialog makes its own.
    virtual void VelInit(std::shared_ptr<vel::VelAutomationServer> engine) = 0;
    virtual void PrePopulate(const zandrel::ToolInput& inputData) = 0;
    // 0 modeless, 1 modal.
    virtual void Show(std::int32_t modality) = 0;
};

}  // namespace quarnet
