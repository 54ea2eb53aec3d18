/*
 * Finds the last part by searching back for the separator: "/d/dem" gives 3, "dem" gives 0.
 */
#include "datasets/PathRules.h"

namespace quarnet {

std::size_t PathRules::LastPartStart(std::string_view path) {
    const std::size_t separator = path.rfind(kSeparator);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

bool PathRules::SameDataset(std::string_view a, std::string_view b) { return a == b; }

}  // namespace quarnet
