#pragma once
// Makes what was written to a file or a folder survive a power cut. An
// interface, so that a test can see that an output is flushed before it is
// put in place, which no power cut in a test could show.

#include <filesystem>

namespace vel {

class DiskSync {
public:
    virtual ~DiskSync() = default;
    // Flushes a regular file's data or a folder's entries to the disk.
    // Raises EngineError naming the path when the system cannot.
    virtual void Flush(const std::filesystem::path& path) const = 0;
};

}  // namespace vel
