#include "batch/BatchScriptReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "common/TextEncoding.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"

namespace quarnet {
namespace {

constexpr int kDoesNotExist = 23704;
constexpr int kOpenBatchScript = 23705;
constexpr int kNotInFormat = 23706;
constexpr int kTooLarge = 23719;
constexpr int kTooLargeEnd = 23720;

void Warn(MessageBoxService& boxes, const std::string& text) {
    MessageBox box;
    box.title = ResText(kOpenBatchScript);
    box.text = text;
    boxes.Show(box);
}

void WarnTooLarge(MessageBoxService& boxes, const std::string& path) {
    Warn(boxes, path + ResText(kTooLarge) + std::to_string(kLargestBatchScriptBytes) + ResText(kTooLargeEnd));
}

// A descriptor closed when it goes.
struct ScriptFile {
    explicit ScriptFile(int descriptor) : fd(descriptor) {}
    ~ScriptFile() {
        if (fd >= 0) ::close(fd);
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    int fd;
};

// The lines of an open file, each without its line end and decoded. The
// file is read once, in chunks, and no further than one byte past the
// largest script: what it holds is the lines taken and the one being read.
class ScriptLineReader {
public:
    explicit ScriptLineReader(int fd) : fd_(fd) {}

    // False at the end of the file, and where reading must stop: the file
    // cannot be read further or proves larger than a script can be.
    bool Next(std::string& line) {
        std::size_t end = buffer_.find('\n', at_);
        while (end == std::string::npos && !Stopped()) {
            const std::size_t searched = buffer_.size() - at_;
            if (!Fill()) break;
            end = buffer_.find('\n', searched);
        }
        if (Stopped() || at_ >= buffer_.size()) return false;
        if (end == std::string::npos) end = buffer_.size();
        std::string_view bytes(buffer_.data() + at_, end - at_);
        at_ = std::min(end + 1, buffer_.size());
        if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
        line = DecodeTextFile(bytes);
        return true;
    }
    bool TooLarge() const { return read_ > kLargestBatchScriptBytes; }
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kChunk = 64 * 1024;

    bool Stopped() const { return TooLarge() || failed_; }

    // The next chunk after what is left of the buffer; false at the end.
    bool Fill() {
        if (ended_) return false;
        buffer_.erase(0, at_);
        at_ = 0;
        const std::size_t start = buffer_.size();
        buffer_.resize(start + std::min<std::uintmax_t>(kChunk, kLargestBatchScriptBytes + 1 - read_));
        ssize_t n = -1;
        while (n < 0) {
            n = ::read(fd_, buffer_.data() + start, buffer_.size() - start);
            if (n < 0 && errno != EINTR) break;
        }
        buffer_.resize(start + (n > 0 ? static_cast<std::size_t>(n) : 0));
        failed_ = n < 0;
        ended_ = n <= 0;
        read_ += n > 0 ? static_cast<std::uintmax_t>(n) : 0;
        return n > 0;
    }

    int fd_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::uintmax_t read_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

// The file open for reading, for the caller to close; -1, after a warning,
// for a file that is missing, not a regular file (a FIFO is opened without
// blocking and never read) or larger than a script can be.
int OpenScriptFile(const std::string& path, MessageBoxService& boxes) {
    ScriptFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Warn(boxes, path + ResText(kDoesNotExist));
        return -1;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kLargestBatchScriptBytes) {
        WarnTooLarge(boxes, path);
        return -1;
    }
    return std::exchange(file.fd, -1);
}

bool IsPrecisionLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && line.substr(first).rfind("Precision", 0) == 0;
}

}  // namespace

// A file that grew past the limit while it was read gives nothing at all.
std::vector<std::string> ReadBatchScript(const std::string& path, const std::string& title, MessageBoxService& boxes) {
    std::vector<std::string> lines;
    const ScriptFile file{OpenScriptFile(path, boxes)};
    if (file.fd < 0) return lines;
    const std::string begin = "/* Begin: " + title;
    const std::string end = "/* End: " + title;
    const std::string header2 = "/* " + ResText(23601) + " " + ResText(23602) + " " + title;
    const std::string header3 = "/* " + ResText(23603);
    ScriptLineReader in(file.fd);
    std::string line;
    while (in.Next(line)) {
        if (line != begin) continue;
        std::string second, third;
        const bool read = in.Next(second) && in.Next(third);
        if (in.TooLarge() || in.Failed()) break;
        if (!read || second != header2 || third != header3) {
            Warn(boxes, ResText(kNotInFormat));
            return lines;
        }
        while (in.Next(line) && line != end) {
            if (IsPrecisionLine(line)) continue;
            lines.push_back(std::move(line));
        }
    }
    if (in.TooLarge()) WarnTooLarge(boxes, path);
    if (in.Failed()) Warn(boxes, path + ResText(kDoesNotExist));
    if (in.TooLarge() || in.Failed()) lines.clear();
    return lines;
}

}  // namespace quarnet
