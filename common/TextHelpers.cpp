/*
 * Picks words and remainders out of a text by way of SplitAt and FindIgnoreCase, giving an empty
 * result when the piece is not there.
 */
#include "common/TextHelpers.h"

#include "common/AsciiText.h"
#include "common/TextSplit.h"

namespace quarnet {

// With "a;;b" and ";" word 2 is empty, just as word 4 is; CountWords, which gives 3, tells the two
// apart.
std::string GetWord(std::string_view text, int index, std::string_view separator) {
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
        // Leading blanks shrink to one but do not vanish.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace quarnet
