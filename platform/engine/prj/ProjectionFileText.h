#pragma once
// Reads the text of a projection file or of a dataset's prj.adf whole,
// refusing one larger than any projection file is (ProjectionFileLimit.h).

#include <filesystem>
#include <string>

namespace vel::prj {

// Raises EngineError when the file cannot be read, is no regular file (a
// FIFO is refused, never waited on) or is too large; its text begins with
// `named` (e.g. "Projection file /a.prj") and ends without a full stop, for
// the caller to quote it. A dataset's prj.adf is read without following a link.
std::string ReadProjectionText(const std::filesystem::path& path, const std::string& named, bool followLinks = true);

}  // namespace vel::prj
