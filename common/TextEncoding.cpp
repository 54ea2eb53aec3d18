/*
 * Turns the bytes of a text file into UTF-8: bytes that pass a strict check are kept as they are,
 * and anything else is read as one character per byte.
 */
#include "common/TextEncoding.h"

namespace quarnet {

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // 0xC0 and 0xC1 could only begin overlong forms of ASCII characters, so two-byte leads
            // start at 0xC2.
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else {
            return false;
        }
        // Must come before the continuation bytes are read: a sequence cut off by the end of the
        // text gives false.
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        if (length == 3) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // After 0xE0 a second byte below 0xA0 is an overlong form; after 0xED one above 0x9F
            // is a surrogate.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F)) return false;
        } else if (length == 4) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // Likewise 0xF0 needs at least 0x90, and 0xF4 with more than 0x8F would pass U+10FFFF.
            if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) return false;
        }
        i += length;
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            // 0xE9 becomes 0xC3 0xA9: the top two bits, then the low six.
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

std::string DecodeTextFile(std::string_view bytes) {
    return IsValidUtf8(bytes) ? std::string(bytes) : Latin1ToUtf8(bytes);
}

}  // namespace quarnet
