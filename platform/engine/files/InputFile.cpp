/*
 * Opens files for reading, checks that each is a regular one, and reads them whole or in part. The
 * four open functions share FlagsFor, OpenFailed and Checked; they differ in where the name is
 * looked up and in whether a missing file raises or gives an empty descriptor. ReadAll reads on
 * from the descriptor's position, while ReadFullyAt takes an offset and leaves that position
 * alone.
 */
#include "platform/engine/files/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/base/EngineError.h"

namespace vel::files {
namespace {

namespace fs = std::filesystem;

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "no ordinary file";
}

int FlagsFor(Links links) {
    // The type is known only after the open; O_NOCTTY keeps a terminal opened by mistake from
    // becoming the process's controlling one.
    return O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refused ? O_NOFOLLOW : 0);
}

// What open() left: a link refused by O_NOFOLLOW answers ELOOP.
[[noreturn]] void OpenFailed(int error, const fs::path& shownAs, Links links) {
    if (error == ELOOP && links == Links::Refused) {
        throw EngineError(shownAs.string() + " is a link, which is not followed");
    }
    throw EngineError("cannot open " + shownAs.string() + ": " + std::strerror(error));
}

FileDescriptor Checked(int fd, const fs::path& shownAs) {
    // Owned before the check, which may throw.
    FileDescriptor file(fd);
    CheckRegularFile(file.Get(), shownAs);
    // Reads of a regular file never block; later ones go on as usual.
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

}  // namespace

void CheckRegularFile(int fd, const fs::path& shownAs) {
    struct stat status {};
    // Asks the open descriptor, not the path, so the answer is about the very file read later.
    if (::fstat(fd, &status) != 0) throw EngineError("cannot read " + shownAs.string() + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) {
        throw EngineError(shownAs.string() + " is not a regular file but " + KindOf(status.st_mode));
    }
}

FileDescriptor OpenInputFile(const fs::path& path, Links links) {
    const int fd = ::open(path.c_str(), FlagsFor(links));
    if (fd < 0) OpenFailed(errno, path, links);
    return Checked(fd, path);
}

FileDescriptor OpenInputFileAt(int folder, const std::string& name, const fs::path& shownAs, Links links) {
    const int fd = ::openat(folder, name.c_str(), FlagsFor(links));
    if (fd < 0) OpenFailed(errno, shownAs, links);
    return Checked(fd, shownAs);
}

FileDescriptor OpenInputFileIfAny(const fs::path& path, Links links) {
    const int fd = ::open(path.c_str(), FlagsFor(links));
    // Only ENOENT counts as missing, which includes a followed link whose target is gone; other
    // failures still raise.
    if (fd < 0 && errno == ENOENT) return FileDescriptor();
    if (fd < 0) OpenFailed(errno, path, links);
    return Checked(fd, path);
}

FileDescriptor OpenInputFileAtIfAny(int folder, const std::string& name, const fs::path& shownAs, Links links) {
    const int fd = ::openat(folder, name.c_str(), FlagsFor(links));
    if (fd < 0 && errno == ENOENT) return FileDescriptor();
    if (fd < 0) OpenFailed(errno, shownAs, links);
    return Checked(fd, shownAs);
}

std::ptrdiff_t ReadFullyAt(int fd, std::uint64_t offset, std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pread may return less than asked: if 60 of 100 bytes come, the next call asks for 40 at
        // offset + 60. A short total thus means the file ended.
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(done);
}

std::string ReadAll(const FileDescriptor& file, const fs::path& shownAs, std::size_t largest) {
    struct stat status {};
    if (::fstat(file.Get(), &status) == 0 && static_cast<std::uintmax_t>(status.st_size) > largest) {
        throw EngineError(shownAs.string() + " is too large: it holds " + std::to_string(status.st_size) +
                          " bytes, and at most " + std::to_string(largest) + " are read");
    }
    // The spare byte leaves room for the read that finds the end, so a file of unchanged size
    // needs no growth.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // Room ends at largest + 1 bytes, and filling the last one proves the file too large.
            // With largest 100 and 10 bytes at first, the buffer goes from 11 to min(101, 4118) =
            // 101; a 101st byte read ends the loop and raises below.
            if (bytes.size() > largest) break;
            bytes.resize(std::min(largest + 1, bytes.size() * 2 + 4096));
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw EngineError("cannot read " + shownAs.string() + ": " + std::strerror(errno));
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done > largest) {
        throw EngineError(shownAs.string() + " is too large: it holds more than the " + std::to_string(largest) +
                          " bytes that are read");
    }
    bytes.resize(done);
    return bytes;
}

std::string ReadInputFile(const fs::path& path, std::size_t largest, Links links) {
    return ReadAll(OpenInputFile(path, links), path, largest);
}

}  // namespace vel::files
