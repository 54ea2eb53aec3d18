#pragma once
// The engine's names (commands, datasets, tables, info files) are matched and
// written in ASCII case only: a byte outside ASCII is never changed, whatever
// the locale of the process that loaded the engine.

#include <string>
#include <string_view>

namespace vel {

inline std::string AsciiUpper(std::string_view from) {
    std::string text(from);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

inline std::string AsciiLower(std::string_view from) {
    std::string text(from);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace vel
