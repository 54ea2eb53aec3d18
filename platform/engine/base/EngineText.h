#pragma once
// Small text helpers of the engine, which shares no code with the tool.

#include <string>
#include <vector>

namespace vel {

std::string Trim(const std::string& text);
// The words of a text, split at runs of blanks.
std::vector<std::string> Words(const std::string& text);

}  // namespace vel
