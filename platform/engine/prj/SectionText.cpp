/*
 * Cuts lines into keywords, values and words, and converts numbers and angles to and from text.
 * The functions build on one another: splitting rests on Trim and CollapseBlanks, ParseDms on
 * Words and ParseNumber, and both writers on ShortestNumber. The parsers report bad input as
 * nullopt instead of throwing, so that callers can name the keyword in their message. No state is
 * kept between calls.
 */
#include "platform/engine/prj/SectionText.h"

#include "common/AsciiCase.h"

#include <charconv>
#include <cmath>

namespace vel::prj {
namespace {

// The carriage return counts as blank, so lines with Windows line ends lose it in Trim.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string CollapseBlanks(std::string_view text) {
    std::string collapsed;
    bool pendingBlank = false;
    for (char c : Trim(text)) {
        if (IsBlank(c)) {
            pendingBlank = true;
            continue;
        }
        // A blank is written only once another character follows, so a run of tabs and spaces
        // becomes a single space.
        if (pendingBlank) collapsed += ' ';
        pendingBlank = false;
        collapsed += c;
    }
    return collapsed;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    const std::string collapsed = CollapseBlanks(text);
    std::size_t start = 0;
    while (start < collapsed.size()) {
        std::size_t blank = collapsed.find(' ', start);
        if (blank == std::string::npos) blank = collapsed.size();
        words.push_back(collapsed.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

// Without a marker, find gives npos and substr keeps the whole text.
std::string WithoutComment(std::string_view text) { return CollapseBlanks(text.substr(0, text.find("/*"))); }

std::string CommentOf(std::string_view text) {
    const std::size_t marker = text.find("/*");
    return marker == std::string_view::npos ? std::string() : Trim(text.substr(marker + 2));
}

KeywordLine SplitKeywordLine(std::string_view line) {
    const std::string value = WithoutComment(line);
    const std::size_t blank = value.find(' ');
    if (blank == std::string::npos) return {AsciiUpper(value), ""};
    return {AsciiUpper(value.substr(0, blank)), value.substr(blank + 1)};
}

std::optional<double> ParseNumber(std::string_view text) {
    // from_chars takes no leading plus sign, so one is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so 12abc is refused. The finite check is needed because
    // from_chars also reads inf and nan.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> ParseDms(std::string_view text) {
    const std::vector<std::string> words = Words(text);
    if (words.empty() || words.size() > 3) return std::nullopt;
    double parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<double> part = ParseNumber(words[i]);
        if (!part) return std::nullopt;
        if (i > 0 && (*part < 0 || *part >= 60)) return std::nullopt;
        parts[i] = *part;
    }
    // The sign is read from the text because -0 is not below 0 as a number: "-0 30 0" is -0.5. It
    // covers all three parts, so "-122 30 36" is -122.51.
    const bool negative = words[0].front() == '-';
    const double magnitude = std::fabs(parts[0]) + parts[1] / 60.0 + parts[2] / 3600.0;
    return negative ? -magnitude : magnitude;
}

std::string ShortestNumber(double value) {
    char buffer[400];
    const double magnitude = std::fabs(value);
    // Sizes from 1e-4 up to 1e16 are written without an exponent, and others in whichever form is
    // shorter. Either way the digits read back as the same double.
    const bool fixed = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const auto result = fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatNumber(double value) {
    if (value == 0) return "0.0";
    std::string text = ShortestNumber(value);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    // Whole numbers get a decimal point: 500000 becomes 500000.0. Text with an exponent is left
    // alone.
    return text;
}

std::string FormatDms(double degrees) {
    const double seconds = std::fabs(degrees) * 3600.0;
    const double rounded = std::round(seconds * 1e4) / 1e4;
    // Angles that are not whole to 0.0001 of a second stay decimal, so no digits are lost. So do
    // those between -1 and 0, whose degrees word would be -0.
    if (std::fabs(rounded - seconds) > 1e-7 || (degrees < 0 && degrees > -1)) return FormatNumber(degrees);
    // Splitting the rounded seconds keeps a rounding error from showing as 60 seconds: -122.51 is
    // 441036 seconds, which gives 122, 30 and 36.
    const double whole = std::floor(rounded / 3600.0);
    const double minutes = std::floor((rounded - whole * 3600.0) / 60.0);
    const double rest = std::round((rounded - whole * 3600.0 - minutes * 60.0) * 1e4) / 1e4;
    const std::string secondsText = ShortestNumber(rest);
    return (degrees < 0 ? "-" : "") + std::to_string(static_cast<long long>(whole)) + " " +
           std::to_string(static_cast<long long>(minutes)) + " " + secondsText;
}

}  // namespace vel::prj
