#include "request/RequestForming.h"

#include "common/AsciiText.h"

namespace quarnet {

std::optional<std::string> FormRequest(const RequestValues& values) {
    const std::string unset = UnsetOptionText();
    std::string text;
    for (const RequestField& field : kRequestFields) {
        const std::string& value = ValueOf(values, field.column);
        if (value.empty() && field.required) return std::nullopt;
        if (value.find(' ') != std::string::npos || HasControlCharacter(value)) return std::nullopt;
        const bool leftOut = value.empty() || (!field.required && value == unset);
        if (field.column != RequestColumn::Type) text += ' ';
        text += leftOut ? "#" : value;
    }
    return text;
}

RequestList FormRequests(const std::vector<RequestValues>& requests) {
    if (requests.empty()) return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& values : requests) {
        auto text = FormRequest(values);
        if (!text) return std::nullopt;
        texts.push_back(std::move(*text));
    }
    return texts;
}

}  // namespace quarnet
