#pragma once
// Splitting a text at every occurrence of a separator: adjacent separators
// give empty pieces, and so does a separator at either end.

#include <string>
#include <string_view>
#include <vector>

namespace quarnet {

std::vector<std::string> SplitAt(std::string_view text, std::string_view separator);

}  // namespace quarnet
