#pragma once
// Message lines quote file text and names as they are, but a control byte
// would cut a line short (NUL) or break it apart. Such bytes are shown
// escaped: \t, \n and \r by name, every other one as \xHH. A backslash stays
// as it is, so paths read as typed and escaping twice changes nothing.

#include <string>
#include <string_view>

namespace vel {

inline std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return shown;
}

}  // namespace vel
