#include "platform/engine/prj/ProjectionFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/engine/EngineError.h"
#include "platform/engine/FileDescriptor.h"
#include "platform/engine/ProjectionFileLimit.h"
#include "platform/engine/files/InputFile.h"

namespace vel::prj {
namespace {

[[noreturn]] void TooLarge(const std::string& named, const std::string& holds) {
    throw EngineError(named + " is too large: it holds " + holds + ", and a projection file holds at most " +
                      std::to_string(kLargestProjectionFileBytes) + " bytes");
}

// Without blocking: a FIFO put where the file should be never holds the run.
FileDescriptor Open(const std::filesystem::path& path, const std::string& named, bool followLinks) {
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    FileDescriptor file(::open(path.c_str(), flags));
    if (!file.IsOpen() && errno == ELOOP && !followLinks) throw EngineError(named + " is a link, which is not followed");
    if (!file.IsOpen()) throw EngineError(named + " cannot be read");
    files::CheckRegularFile(file.Get(), named);
    return file;
}

}  // namespace

std::string ReadProjectionText(const std::filesystem::path& path, const std::string& named, bool followLinks) {
    const FileDescriptor file = Open(path, named, followLinks);
    struct stat status {};
    if (::fstat(file.Get(), &status) == 0 && static_cast<std::uintmax_t>(status.st_size) > kLargestProjectionFileBytes) {
        TooLarge(named, std::to_string(status.st_size) + " bytes");
    }
    // One past the limit, so that a file that grew since shows as too large.
    std::string text(static_cast<std::size_t>(kLargestProjectionFileBytes) + 1, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(file.Get(), text.data() + done, text.size() - done);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) throw EngineError(named + " cannot be read");
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done > kLargestProjectionFileBytes) TooLarge(named, "more than that");
    text.resize(done);
    return text;
}

}  // namespace vel::prj
