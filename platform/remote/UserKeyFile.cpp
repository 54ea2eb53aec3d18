/*
 * Reads a per-user key of random bytes from disk and makes it when there is none. Both public
 * reads go through ReadChecked, which tells a file that does not exist (empty result, no refusal)
 * from one it turns down (empty result and a refusal text). ReadOrCreate makes a key in the first
 * case alone and then reads it back from the file, so it returns the key that ended up in place.
 * Its failures are raised as RemoteError, while Read drops the refusal text.
 */
#include "platform/remote/UserKeyFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/remote/RemoteError.h"

namespace zandrel::remote {
namespace {

std::string Reason() { return std::strerror(errno); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor number a second time.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::filesystem::path UserKeyFile::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask; with no HOME either, the folder
    // is /.config.
    const std::filesystem::path folder = config != nullptr && *config == '/' ? std::filesystem::path(config)
                                         : std::filesystem::path(home != nullptr && *home ? home : "/") / ".config";
    return folder / "zandrel" / "remote-processing.key";
}

std::string UserKeyFile::ReadOrCreate(std::size_t size) const {
    std::string refusal;
    std::string key = ReadChecked(size, refusal);
    if (!key.empty()) return key;
    if (!refusal.empty()) throw RemoteError(refusal);
    Create(size);
    key = ReadChecked(size, refusal);
    if (key.empty()) throw RemoteError(refusal.empty() ? "the key file " + file_.string() + " cannot be read" : refusal);
    return key;
}

std::string UserKeyFile::Read(std::size_t size) const {
    std::string refusal;
    return ReadChecked(size, refusal);
}

// Empty with no refusal when the file does not exist.
std::string UserKeyFile::ReadChecked(std::size_t size, std::string& refusal) const {
    const FileDescriptor fd(::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno != ENOENT) refusal = "the key file " + file_.string() + " cannot be opened: " + Reason();
        return {};
    }
    struct stat info {};
    // Checked on the open descriptor, not the path, so the answers hold for the very file read
    // below.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        refusal = "the key file " + file_.string() + " is not a plain file of this user";
        return {};
    }
    // 077 masks the group and other bits: 0600 passes, 0640 leaves 040 and is refused.
    if ((info.st_mode & 077) != 0) {
        refusal = "the key file " + file_.string() + " can be read by others; remove it and enter the tokens again";
        return {};
    }
    std::string key(size, '\0');
    // Of a file longer than size, the first size bytes are the key.
    if (::read(fd.Get(), key.data(), size) != static_cast<ssize_t>(size)) {
        refusal = "the key file " + file_.string() + " is cut short";
        return {};
    }
    return key;
}

// Written under a private name and linked into place, so that a reader never
// sees half a key and two first uses agree on one.
void UserKeyFile::Create(std::size_t size) const {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    ::chmod(file_.parent_path().c_str(), 0700);
    const std::filesystem::path draft = file_.string() + ".new-" + std::to_string(::getpid());
    std::string key(size, '\0');
    randombytes_buf(key.data(), size);
    {
        const FileDescriptor fd(::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.Get() < 0) throw RemoteError("the key file " + file_.string() + " cannot be made: " + Reason());
        // fsync puts the bytes on disk before the link gives them the final name.
        const bool written = ::write(fd.Get(), key.data(), size) == static_cast<ssize_t>(size) && ::fsync(fd.Get()) == 0;
        sodium_memzero(key.data(), size);
        if (!written) {
            ::unlink(draft.c_str());
            throw RemoteError("the key file " + file_.string() + " cannot be written: " + Reason());
        }
    }
    // Unlike a rename, link fails with EEXIST when the name is taken, so it cannot replace a key
    // another process has just made.
    const int linked = ::link(draft.c_str(), file_.c_str());
    // Saved because the unlink below may change errno.
    const int linkError = errno;
    ::unlink(draft.c_str());
    if (linked != 0 && linkError != EEXIST) {
        errno = linkError;
        throw RemoteError("the key file " + file_.string() + " cannot be made: " + Reason());
    }
}

}  // namespace zandrel::remote
