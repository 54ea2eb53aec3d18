#include "projection/builder/NewTextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace quarnet {
namespace {

[[noreturn]] void RaiseSystemError(int code, const std::string& path) {
    throw std::system_error(code, std::generic_category(), path);
}

// False with errno set when a write fails; short writes are continued.
bool WriteAll(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

void WriteNewTextFile(const std::string& path, const std::string& bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) RaiseSystemError(errno, path);
    const bool written = WriteAll(descriptor, bytes);
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    const int closeError = errno;
    if (written && closed) return;
    // Half a projection file is worse than none: the user saves again.
    ::unlink(path.c_str());
    RaiseSystemError(written ? closeError : writeError, path);
}

}  // namespace quarnet
