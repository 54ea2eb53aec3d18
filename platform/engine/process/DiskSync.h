#pragma once
// Makes what was written to a file or a folder survive a power cut. An
// interface, so that a test can see that an output is flushed before it is
// put in place, which no power cut in a test could show.

#include <filesystem>

namespace vel {

class DiskSync {
public:
    virtual ~DiskSync() = default;
    // Flushes an open regular file's data or folder's entries to the disk.
    // Raises EngineError naming shownAs when the system cannot.
    virtual void Flush(int fd, const std::filesystem::path& shownAs) const = 0;
};

}  // namespace vel
