/*
 * Turns one fsync into a quiet return or an EngineError that carries the path and the system's
 * reason.
 */
#include "platform/engine/process/FileSystemDiskSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/base/EngineError.h"

namespace vel {

void FileSystemDiskSync::Flush(int fd, const std::filesystem::path& shownAs) const {
    // Copied at once, since building the message could overwrite errno.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    if (error == 0 || error == EINVAL) return;
    throw EngineError("cannot flush " + shownAs.string() + " to the disk: " + std::strerror(error));
}

}  // namespace vel
