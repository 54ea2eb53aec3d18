#include "projection/ProjectionContentSplitter.h"

namespace quarnet {

std::vector<std::string> SplitProjectionContent(std::string_view text) {
    std::string joined;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.substr(0, 2) != "/*") {
            // Empty lines before the first kept line vanish.
            if (!joined.empty()) joined += ',';
            joined += line;
        }
        start = end + 2;
    }
    std::vector<std::string> items;
    if (joined.empty()) return items;
    std::size_t pieceStart = 0;
    while (true) {
        const std::size_t comma = joined.find(',', pieceStart);
        items.emplace_back(joined.substr(pieceStart, comma == std::string::npos ? std::string::npos : comma - pieceStart));
        if (comma == std::string::npos) break;
        pieceStart = comma + 1;
    }
    return items;
}

}  // namespace quarnet
