#include "datasets/PathHelpers.h"

#include "common/AsciiText.h"
#include "datasets/PathRules.h"

namespace quarnet {

std::string GetLastPathPart(std::string_view path) {
    if (IsBlank(path)) return {};
    return TrimBlanks(path.substr(PathRules::LastPartStart(path)));
}

std::string GetParentFolder(std::string_view path) {
    if (IsBlank(path)) return {};
    // 1-based position of the last occurrence of the last part, as the
    // remembered-folder rules count it; an empty last part sits at the end.
    const std::size_t position = path.rfind(GetLastPathPart(path)) + 1;
    if (position == PathRules::RootLength() + 1) return std::string(path.substr(0, PathRules::RootLength()));
    if (position < 2) return {};  // a bare name has no folder
    return std::string(path.substr(0, position - 2));
}

std::string CapitalizeFirst(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out[0] = ToUpperAscii(out[0]);
    return out;
}

}  // namespace quarnet
