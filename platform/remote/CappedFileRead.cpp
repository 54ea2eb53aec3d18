#include "platform/remote/CappedFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zandrel::remote {
namespace {

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& file)
        : fd_(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

std::string OpenRefusal(const std::filesystem::path& file, int error) {
    if (error == ELOOP) return file.string() + " is a link, which is not followed";
    return "cannot open " + file.string() + ": " + std::strerror(error);
}

// Reads until limit + 1 bytes are in or the file ends: the byte past the
// limit tells that the file is longer. Room is made for the size the file
// has (a log is mostly small), and grows should it grow meanwhile.
bool ReadUpTo(int fd, std::size_t limit, std::size_t size, std::string& text) {
    text.resize(std::min(limit, size) + 1);
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled == text.size() && text.size() <= limit) text.resize(std::min(limit + 1, 2 * text.size()));
    }
    text.resize(filled);
    return true;
}

}  // namespace

CappedFileText ReadCappedFile(const std::filesystem::path& file, std::size_t limit) {
    CappedFileText read;
    const OpenFile opened(file);
    if (opened.Fd() < 0) {
        if (errno != ENOENT) read.refusal = OpenRefusal(file, errno);
        return read;
    }
    struct stat status {};
    if (fstat(opened.Fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
        read.refusal = file.string() + " is not a regular file";
        return read;
    }
    if (!ReadUpTo(opened.Fd(), limit, static_cast<std::size_t>(status.st_size), read.text)) {
        read.refusal = "cannot read " + file.string() + ": " + std::strerror(errno);
        read.text.clear();
        return read;
    }
    read.found = true;
    read.cut = read.text.size() > limit;
    if (read.cut) read.text.resize(limit);
    return read;
}

}  // namespace zandrel::remote
