// The component entry points of the resource library: it registers its one
// class, lists it, and creates it by its class id.

#include <cstring>

#include "platform/components/ClassRegistration.h"
#include "resources/StringRes.h"

namespace {

using namespace zandrel::components;

constexpr ClassDescription kStringResClass{quarnet::res::kStringResClassId, quarnet::res::kStringResProgId,
                                           "Quarnet resource strings"};
constexpr const char* kClassIds[] = {quarnet::res::kStringResClassId, nullptr};

}  // namespace

ZDR_EXPORT int ZdrRegisterServer(const ZdrRegistrar* registrar) {
    return RegisterClassOfLibrary(registrar, kStringResClass, reinterpret_cast<const void*>(&ZdrRegisterServer));
}

ZDR_EXPORT int ZdrUnregisterServer(const ZdrRegistrar* registrar) { return UnregisterClassOfLibrary(registrar, kStringResClass); }

ZDR_EXPORT const char* const* ZdrClassIds() { return kClassIds; }

ZDR_EXPORT void* ZdrCreateObject(const char* classId) {
    if (classId == nullptr || std::strcmp(classId, quarnet::res::kStringResClassId) != 0) return nullptr;
    return static_cast<Component*>(new quarnet::res::StringRes());
}
