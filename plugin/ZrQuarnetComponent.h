#pragma once
// The tool class as the component the host creates by class id: it hands out
// the tool's five host interfaces.

#include "platform/components/Component.h"
#include "plugin/ZrQuarnet.h"

namespace quarnet {

inline constexpr const char* kZrQuarnetClassId = "{B7A3E1D4-2C5F-4A98-8E61-0F4D9C2B7A35}";
inline constexpr const char* kZrQuarnetProgId = "Quarnet.ZrQuarnet";

class ZrQuarnetComponent final : public zandrel::components::Component {
public:
    explicit ZrQuarnetComponent(ToolServices services) : tool_(std::move(services)) {}

    void* QueryInterface(const char* interfaceId) override;
    ZrQuarnet& Tool() { return tool_; }

private:
    ZrQuarnet tool_;
};

}  // namespace quarnet
