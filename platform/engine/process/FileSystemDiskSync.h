#pragma once
// Flushes with fsync. A file system that cannot flush a folder (EINVAL) is
// taken at its word: its entries are as safe as it makes them.

#include "platform/engine/process/DiskSync.h"

namespace vel {

class FileSystemDiskSync : public DiskSync {
public:
    void Flush(int fd, const std::filesystem::path& shownAs) const override;
};

}  // namespace vel
