#include "platform/engine/prj/ProjectionFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/base/ProjectionFileLimit.h"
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
    // Room for the file as it was and a byte more; a file that grew since is
    // read on up to one past the limit, so that it shows as too large.
    const std::size_t most = static_cast<std::size_t>(kLargestProjectionFileBytes) + 1;
    std::string text(std::min(most, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1), '\0');
    std::size_t done = 0;
    for (;;) {
        const std::ptrdiff_t got = files::ReadFullyAt(
            file.Get(), done, std::span(reinterpret_cast<std::uint8_t*>(text.data()) + done, text.size() - done));
        if (got < 0) throw EngineError(named + " cannot be read");
        done += static_cast<std::size_t>(got);
        if (done < text.size() || text.size() == most) break;
        text.resize(most);
    }
    if (done > kLargestProjectionFileBytes) TooLarge(named, "more than that");
    text.resize(done);
    return text;
}

}  // namespace vel::prj
