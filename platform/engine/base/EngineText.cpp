/*
 * Cuts text by character search: Trim drops blanks, tabs and line ends at both ends, while Words
 * splits at blanks alone, so a tab stays inside its word.
 */
#include "platform/engine/base/EngineText.h"

namespace vel {

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = text.find_first_not_of(' ');
    while (start != std::string::npos) {
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end - start));
        // After the last word end is npos, which ends the loop.
        start = end == std::string::npos ? end : text.find_first_not_of(' ', end);
    }
    return words;
}

}  // namespace vel
