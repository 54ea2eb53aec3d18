#pragma once
// Reads the request lines of a batch script file: every block that the tool
// of the given title wrote, without its header and precision lines.

#include <cstdint>
#include <string>
#include <vector>

namespace quarnet {

class MessageBoxService;

// The largest batch script the tool reads. A script holds a line for each
// request, and real ones are a few KB; a larger file is refused unread, so
// that a hostile one costs neither memory nor time.
inline constexpr std::uintmax_t kLargestBatchScriptBytes = std::uintmax_t{16} << 20;

// The request lines of every block of that title. A missing file (or one
// that is not a regular file), a file larger than a script can be and a
// block with a broken header show a warning; the lines gathered so far are
// kept. The file is read once, whole, and only then split into lines.
std::vector<std::string> ReadBatchScript(const std::string& path, const std::string& title, MessageBoxService& boxes);

}  // namespace quarnet
