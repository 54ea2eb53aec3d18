#pragma once
// The precision line sent before the first request of a local run and written
// into batch scripts.

#include <string>

namespace quarnet {

class ToolSettings;

// "Precision Single " or "Precision Double ", then "Highest", "Lowest",
// "Single", "Double" or nothing, from this host instance's settings (read
// afresh each time; the comparisons are case-sensitive).
std::string BuildPrecisionCommand(const ToolSettings& settings);

}  // namespace quarnet
