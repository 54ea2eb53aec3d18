/*
 * Asks statvfs about a folder and gives the answer in bytes, or nullopt when the call fails.
 */
#include "platform/engine/process/FileSystemFreeSpace.h"

#include <sys/statvfs.h>

namespace vel {

std::optional<std::uint64_t> FileSystemFreeSpace::AvailableBytes(const std::filesystem::path& folder) const {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    // f_bavail counts blocks of f_frsize bytes; the cast keeps the product in 64 bits.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace vel
