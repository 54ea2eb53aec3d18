#pragma once
// The free space the file system reports (statvfs): the blocks available to
// an unprivileged writer, so that the room kept for root is not counted.

#include "platform/engine/process/FreeSpace.h"

namespace vel {

class FileSystemFreeSpace : public FreeSpace {
public:
    std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& folder) const override;
};

}  // namespace vel
