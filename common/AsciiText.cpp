#include "common/AsciiText.h"

#include <algorithm>

#include "common/AsciiCase.h"
#include "common/PrintableText.h"

namespace quarnet {

char ToUpperAscii(char c) { return vel::AsciiUpper(c); }

char ToLowerAscii(char c) { return vel::AsciiLower(c); }

std::string ToUpperAscii(std::string_view text) { return vel::AsciiUpper(text); }

std::string ToLowerAscii(std::string_view text) { return vel::AsciiLower(text); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

std::size_t FindIgnoreCase(std::string_view text, std::string_view key) {
    if (key.empty()) return 0;
    if (key.size() > text.size()) return std::string_view::npos;
    const char first = ToLowerAscii(key.front());
    const std::string_view rest = key.substr(1);
    for (std::size_t i = 0; i + key.size() <= text.size(); ++i) {
        if (ToLowerAscii(text[i]) == first && EqualsIgnoreCase(text.substr(i + 1, rest.size()), rest)) return i;
    }
    return std::string_view::npos;
}

std::string TrimLeadingBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimTrailingBlanks(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimBlanks(std::string_view text) { return TrimLeadingBlanks(TrimTrailingBlanks(text)); }

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

namespace {

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

bool HasControlCharacter(std::string_view text) {
    for (unsigned char c : text) {
        if (IsControl(c)) return true;
    }
    return false;
}

// The engine's messages show control bytes the same way.
std::string ShowControlCharacters(std::string_view text) { return vel::Printable(text); }

}  // namespace quarnet
