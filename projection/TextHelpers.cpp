/*
 * Small text helpers that pick, count and cut words. Counting and picking share one splitter, so
 * an index from 1 up to the count is a valid word number.
 */
#include "projection/TextHelpers.h"

#include <vector>

#include "common/AsciiText.h"

namespace quarnet {
namespace {

// The pieces are views into the caller's text and must not outlive it. Neighbouring separators
// give an empty piece: "1  2" split at a blank yields "1", "" and "2".
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> words;
    if (separator.empty()) {
        words.push_back(text);
        return words;
    }
    std::size_t start = 0;
    for (std::size_t hit = text.find(separator); hit != std::string_view::npos; hit = text.find(separator, start)) {
        words.push_back(text.substr(start, hit - start));
        start = hit + separator.size();
    }
    words.push_back(text.substr(start));
    return words;
}

}  // namespace

std::string GetWord(std::string_view text, int index, std::string_view separator) {
    // An index past the last word also gives an empty string, so callers cannot tell it from an
    // empty word.
    if (IsBlank(text) || index < 1) return {};
    const auto words = SplitAt(text, separator);
    if (static_cast<std::size_t>(index) > words.size()) return {};
    return std::string(words[static_cast<std::size_t>(index) - 1]);
}

int CountWords(std::string_view text, std::string_view separator) {
    if (IsBlank(text)) return 0;
    return static_cast<int>(SplitAt(text, separator).size());
}

std::string GetTextAfter(std::string_view text, std::string_view key) {
    const std::size_t hit = FindIgnoreCase(text, key);
    if (hit == std::string_view::npos) return {};
    return std::string(text.substr(hit + key.size()));
}

std::string CollapseSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only spaces are merged; tabs stay, and a leading run shrinks to one space.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace quarnet
