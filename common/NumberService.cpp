#include "common/NumberService.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/AsciiText.h"
#include "common/ToolError.h"

namespace quarnet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(const std::string& s, std::size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// Checks the shape and rewrites the decimal separator as a point, so that the
// locale-independent parser reads it. Empty result: not a number.
std::string NormalizeNumber(std::string_view raw, char separator) {
    std::string s = TrimBlanks(raw);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t intStart = i;
    i = SkipDigits(s, i);
    std::size_t digits = i - intStart;
    if (i < s.size() && (s[i] == separator || s[i] == '.')) {
        s[i] = '.';
        const std::size_t fracStart = ++i;
        i = SkipDigits(s, i);
        digits += i - fracStart;
    }
    if (digits == 0) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t expStart = i;
        i = SkipDigits(s, i);
        if (i == expStart) return {};
    }
    if (i != s.size()) return {};
    if (s[0] == '+') s.erase(0, 1);  // from_chars takes no plus sign
    return s;
}

}  // namespace

bool NumberService::Parse(std::string_view text, double& value) const {
    const std::string normalized = NormalizeNumber(text, locale_.decimalSeparator);
    if (normalized.empty()) return false;
    const char* begin = normalized.data();
    const char* end = begin + normalized.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool NumberService::IsNumeric(std::string_view text) const {
    double value = 0;
    return Parse(text, value);
}

double NumberService::ToDouble(std::string_view text) const {
    double value = 0;
    if (!Parse(text, value)) throw ToolError("Type mismatch: \"" + std::string(text) + "\" is not a number.");
    return value;
}

float NumberService::ToSingle(std::string_view text) const {
    const double value = ToDouble(text);
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        throw ToolError("Overflow: \"" + std::string(text) + "\" is too large.");
    }
    return static_cast<float>(value);
}

std::int32_t NumberService::ToInteger(std::string_view text) const {
    const double rounded = RoundHalfEven(ToDouble(text));
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max()) {
        throw ToolError("Overflow: \"" + std::string(text) + "\" is too large for an integer.");
    }
    return static_cast<std::int32_t>(rounded);
}

bool NumberService::ToTruthValue(std::string_view text) const {
    const std::string trimmed = TrimBlanks(text);
    if (EqualsIgnoreCase(trimmed, "True")) return true;
    if (EqualsIgnoreCase(trimmed, "False")) return false;
    double value = 0;
    if (!Parse(trimmed, value)) throw ToolError("Type mismatch: \"" + std::string(text) + "\" is not a truth value.");
    return value != 0;
}

std::string NumberService::TextOfOnePointOne() const { return std::string("1") + locale_.decimalSeparator + "1"; }

std::string NumberService::FormatPercent(double value) const {
    const double hundredths = RoundHalfEven(value * 100.0);
    if (hundredths == 0) return "%";
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, hundredths, std::chars_format::fixed, 0);
    return (ec == std::errc() ? std::string(buffer, ptr) : std::string()) + "%";
}

double NumberService::RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace quarnet
