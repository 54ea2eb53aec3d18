/*
 * Opens a file or folder read-only just to fsync it, and throws an EngineError with the path and
 * the system's reason when that fails.
 */
#include "platform/engine/FileSystemDiskSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/EngineError.h"

namespace vel {

void FileSystemDiskSync::Flush(const std::filesystem::path& path) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        // errno is saved before close, which may overwrite it.
        if (::fsync(fd) != 0) error = errno;
        ::close(fd);
    }
    if (error == 0 || error == EINVAL) return;
    throw EngineError("cannot flush " + path.string() + " to the disk: " + std::strerror(error));
}

}  // namespace vel
