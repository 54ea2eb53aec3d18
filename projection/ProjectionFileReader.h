#pragma once
// Reads a projection file into its items: one per line or comma-separated
// piece of a line, comments dropped, the last item always kept.

#include <string>
#include <string_view>
#include <vector>

namespace quarnet {

// Raises ToolError when the file cannot be opened or read, is not a regular
// file, or ends before one item has been read after item 0, and
// ProjectionFileTooLarge when it is larger than the engine reads.
std::vector<std::string> ReadProjectionItems(const std::string& path);

// The file's bytes, with the same refusals; for a reader that splits them
// another way.
std::string ReadProjectionFileBytes(const std::string& path);

// The same rules on text already read.
std::vector<std::string> ParseProjectionItems(std::string_view text);

}  // namespace quarnet
