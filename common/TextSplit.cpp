/*
 * Cuts a text into copied pieces by searching for the separator from the end of the previous hit.
 */
#include "common/TextSplit.h"

namespace quarnet {

std::vector<std::string> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found again at the same place without end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t hit = text.find(separator); hit != std::string_view::npos; hit = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, hit - start));
        start = hit + separator.size();
    }
    // The rest after the last hit, "" when the text ends there.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace quarnet
