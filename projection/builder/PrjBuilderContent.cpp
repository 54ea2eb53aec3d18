/*
 * These functions do the text work behind the builder's content window and keep no state, each
 * returning a new value. Seeding turns every line break into CR LF, the form that keyword
 * insertion also writes. SavedFileText later reduces those pairs to LF and adds the closing line
 * break that SeededContent leaves off.
 */
#include "projection/builder/PrjBuilderContent.h"

#include <algorithm>

#include "common/AsciiText.h"

namespace quarnet {
namespace {

constexpr std::string_view kContentLineBreak = "\r\n";
// The line break of text files on this platform.
constexpr std::string_view kFileLineBreak = "\n";

bool EndsWithLineBreak(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// The character before the caret ends a line.
bool StartsLine(std::string_view text, std::size_t caret) { return caret > 0 && text[caret - 1] == '\n'; }

}  // namespace

ContentEdit InsertKeyword(std::string_view text, std::size_t caret, std::string_view keyword) {
    const std::string word = std::string(keyword) + " ";
    if (IsBlank(text)) return {word, word.size()};
    // A caret beyond the text counts as its end; otherwise substr(caret) would throw.
    caret = std::min(caret, text.size());
    if (caret == 0) return {word + std::string(kContentLineBreak) + std::string(text), word.size()};
    // In "INPUT\r\n", OUTPUT at caret 7 needs no break and leaves the caret at 7 + 7 = 14.
    const std::string inserted = (StartsLine(text, caret) ? std::string() : std::string(kContentLineBreak)) + word;
    std::string result(text.substr(0, caret));
    result += inserted;
    result += text.substr(caret);
    return {result, std::min(caret + inserted.size(), result.size())};
}

std::string WithContentLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // Skipping the LF of a pair keeps CR LF from becoming two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            result += kContentLineBreak;
        } else if (text[i] == '\n') {
            result += kContentLineBreak;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string SeededContent(std::string_view projectionText) {
    std::string content = "INPUT";
    content += kContentLineBreak;
    content += WithContentLineBreaks(projectionText);
    // A projection whose last line has no break must not run into OUTPUT.
    if (!projectionText.empty() && !EndsWithLineBreak(content)) content += kContentLineBreak;
    content += "OUTPUT";
    return content;
}

std::string SavedFileText(std::string_view content) {
    std::string text;
    text.reserve(content.size() + 1);
    for (std::size_t i = 0; i < content.size(); ++i) {
        // Only whole CR LF pairs are converted; a CR or LF alone is copied as it is. Empty content
        // still yields one line break.
        if (content.compare(i, kContentLineBreak.size(), kContentLineBreak) == 0) {
            text += kFileLineBreak;
            i += kContentLineBreak.size() - 1;
        } else {
            text += content[i];
        }
    }
    text += kFileLineBreak;
    return text;
}

}  // namespace quarnet
