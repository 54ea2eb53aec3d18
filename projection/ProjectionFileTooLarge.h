#pragma once
// The reader's refusal of a file larger than any projection file is (the
// engine's limit, which the tool keeps too). Unlike a file that cannot be
// read, it is the user's to mend, so it is shown as a warning that says so.

#include <cstdint>
#include <optional>
#include <string>

#include "common/ToolError.h"
#include "platform/engine/base/ProjectionFileLimit.h"

namespace quarnet {

class ProjectionFileTooLarge : public ToolError {
public:
    // size: the file's bytes, when known (a file that grew while it was read).
    ProjectionFileTooLarge(const std::string& path, std::optional<std::uintmax_t> size)
        : ToolError("The projection file " + path + " is too large: it holds " +
                    (size ? std::to_string(*size) + " bytes" : std::string("more than that")) +
                    ", and a projection file holds at most " + std::to_string(vel::kLargestProjectionFileBytes) +
                    " bytes.") {}
};

}  // namespace quarnet
