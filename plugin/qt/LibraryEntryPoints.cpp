// The component entry points of the tool library: it registers its tool
// class, lists it for the host's category program, and creates tool objects.

#include <cstring>

#include "platform/components/ClassRegistration.h"
#include "plugin/ZrQuarnetComponent.h"
#include "plugin/qt/ToolLibraryServices.h"

namespace {

using namespace zandrel::components;

constexpr ClassDescription kToolClass{quarnet::kZrQuarnetClassId, quarnet::kZrQuarnetProgId,
                                      "Quarnet (coverages, grids)"};
constexpr const char* kClassIds[] = {quarnet::kZrQuarnetClassId, nullptr};

}  // namespace

ZDR_EXPORT int ZdrRegisterServer(const ZdrRegistrar* registrar) {
    return RegisterClassOfLibrary(registrar, kToolClass, reinterpret_cast<const void*>(&ZdrRegisterServer));
}

ZDR_EXPORT int ZdrUnregisterServer(const ZdrRegistrar* registrar) { return UnregisterClassOfLibrary(registrar, kToolClass); }

ZDR_EXPORT const char* const* ZdrClassIds() { return kClassIds; }

// The host runs its window toolkit before it creates a tool, which draws its
// picture at once.
ZDR_EXPORT void* ZdrCreateObject(const char* classId) {
    if (classId == nullptr || std::strcmp(classId, quarnet::kZrQuarnetClassId) != 0) return nullptr;
    try {
        auto services = quarnet::ToolLibraryServices::Instance().ForTool();
        return static_cast<Component*>(new quarnet::ZrQuarnetComponent(std::move(services)));
    } catch (...) {
        return nullptr;
    }
}
