#include "request/RequestFields.h"

#include <stdexcept>

#include "resources/ResourceLibrary.h"

namespace quarnet {
namespace {
constexpr std::int32_t kUnsetOptionId = 25005;
}

RequestColumn ColumnAt(int number) {
    if (number < 1 || number > kRequestColumnCount) throw std::out_of_range("grid column " + std::to_string(number));
    return static_cast<RequestColumn>(number);
}

std::string ColumnLockFlags() {
    std::string flags;
    for (const RequestField& field : kRequestFields) {
        if (field.column != RequestColumn::Type) flags += "\r\n";
        if (field.lock == ColumnLock::Read) flags += "R";
        if (field.lock == ColumnLock::Write) flags += "W";
    }
    return flags;
}

std::string UnsetOptionText() { return ResText(kUnsetOptionId); }

bool IsUnsetOption(const std::string& value) { return value.empty() || value == UnsetOptionText(); }

std::vector<std::string> NewRowValues(const std::string& input, bool isGrid) {
    if (!isGrid) return {kCoverType, input, "", "", "", "", "", ""};
    const std::string unset = UnsetOptionText();
    return {kGridType, input, "", "", kResamplingMethods[0], unset, unset, unset};
}

}  // namespace quarnet
