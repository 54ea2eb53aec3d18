#pragma once
// Reads the request lines of a batch script file: every block that the tool
// of the given title wrote, without its header and precision lines.

#include <string>
#include <vector>

namespace quarnet {

class MessageBoxService;

// The request lines of every block of that title. A missing file or a block
// with a broken header shows a warning; the lines gathered so far are kept.
std::vector<std::string> ReadBatchScript(const std::string& path, const std::string& title, MessageBoxService& boxes);

}  // namespace quarnet
