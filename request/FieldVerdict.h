#pragma once
// What a field's value check finds: whether the value passes, and if not
// the message that says why (a string table id) and what the message is
// about (a value to show before its text, or nothing). A check does nothing
// to any view: focus, emptying and highlighting are the front's reactions.

#include <cstdint>
#include <string>

namespace quarnet {

struct FieldVerdict {
    bool passed = true;
    std::int32_t messageId = 0;
    std::string shownValue;  // shown before the message's text, when not empty

    static FieldVerdict Pass() { return {}; }
    static FieldVerdict Refuse(std::int32_t id, std::string shown = {}) { return {false, id, std::move(shown)}; }
};

}  // namespace quarnet
