#include "projection/ProjectionContentSplitter.h"

#include "common/TextSplit.h"

namespace quarnet {

std::vector<std::string> SplitProjectionContent(std::string_view text) {
    std::string joined;
    for (const auto& line : SplitAt(text, "\r\n")) {
        if (line.rfind("/*", 0) == 0) continue;
        // Empty lines before the first kept line vanish.
        if (!joined.empty()) joined += ',';
        joined += line;
    }
    if (joined.empty()) return {};
    return SplitAt(joined, ",");
}

}  // namespace quarnet
