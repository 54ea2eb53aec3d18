#include "resources/StringRes.h"

#include <algorithm>
#include <stdexcept>

#include "resources/StringTable.h"

namespace quarnet::res {

void* StringRes::QueryInterface(const char* interfaceId) {
    return zandrel::components::IsInterface(interfaceId, IStringRes::kInterfaceId) ? static_cast<IStringRes*>(this)
                                                                                    : nullptr;
}

std::string StringRes::GetString(std::int32_t resourceId) const {
    const StringEntry* begin = kStringTable;
    const StringEntry* end = kStringTable + kStringTableSize;
    const StringEntry* hit =
        std::lower_bound(begin, end, resourceId, [](const StringEntry& e, std::int32_t id) { return e.id < id; });
    if (hit == end || hit->id != resourceId) {
        throw std::out_of_range("Resource with identifier '" + std::to_string(resourceId) + "' not found");
    }
    return hit->text;
}

}  // namespace quarnet::res
