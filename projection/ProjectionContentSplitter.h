#pragma once
// Turns the builder's content text into the same kind of item list that the
// file reader gives.

#include <string>
#include <string_view>
#include <vector>

namespace quarnet {

// Lines end at CR LF. Lines that begin with "/*" are dropped (a blank before
// "/*" keeps the line); the rest, joined by commas, are split at every comma.
std::vector<std::string> SplitProjectionContent(std::string_view text);

}  // namespace quarnet
