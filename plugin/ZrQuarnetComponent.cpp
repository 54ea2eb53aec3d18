/*
 * Maps an interface id to the matching interface pointer of the held tool, or to null for an
 * unknown id; the pointer travels as void*, so callers must cast it to exactly the interface they
 * named.
 */
#include "plugin/ZrQuarnetComponent.h"

namespace quarnet {

void* ZrQuarnetComponent::QueryInterface(const char* interfaceId) {
    using zandrel::components::IsInterface;
    if (IsInterface(interfaceId, zandrel::ICommand::kInterfaceId)) return &tool_.AsCommand();
    if (IsInterface(interfaceId, zandrel::IToolboxTool::kInterfaceId)) return &tool_.AsToolboxTool();
    if (IsInterface(interfaceId, zandrel::IZandrelTool::kInterfaceId)) return &tool_.AsZandrelTool();
    if (IsInterface(interfaceId, zandrel::IZandrelODE::kInterfaceId)) return &tool_.AsZandrelODE();
    if (IsInterface(interfaceId, zandrel::IZandrelFind::kInterfaceId)) return &tool_.AsZandrelFind();
    return nullptr;
}

}  // namespace quarnet
