#pragma once
// Names (commands, datasets, tables, info files, keywords) are matched and
// written in ASCII case only: a byte outside ASCII is never changed, whatever
// the locale of the process. The engine and the tool fold case here alone.

#include <string>
#include <string_view>

namespace vel {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiUpper(std::string_view from) {
    std::string text(from);
    for (char& c : text) c = AsciiUpper(c);
    return text;
}

inline std::string AsciiLower(std::string_view from) {
    std::string text(from);
    for (char& c : text) c = AsciiLower(c);
    return text;
}

}  // namespace vel
