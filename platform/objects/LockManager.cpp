#include "platform/objects/LockManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

fs::path WithoutTrailingSeparators(fs::path path) {
    while (path.filename().empty() && path.has_relative_path()) path = path.parent_path();
    return path;
}

// One dataset, one key, so that two spellings of a path lock the same thing:
// its folder resolved (links, "." and ".."), as the engine resolves the
// folder it writes an output into, and then the dataset itself when it is
// there (a link to a dataset locks that dataset). A dataset whose folder does
// not exist keeps its spelling, and SetLock refuses it for that folder.
std::string DatasetKey(const std::string& dataset) {
    std::error_code ec;
    const fs::path path = WithoutTrailingSeparators(fs::absolute(dataset, ec));
    if (ec || !path.has_relative_path()) return dataset;
    const fs::path folder = fs::canonical(path.parent_path(), ec);
    if (ec) return path.string();
    const fs::path key = fs::weakly_canonical(folder / path.filename(), ec);
    return WithoutTrailingSeparators(ec ? folder / path.filename() : key).string();
}

short LockTypeOf(int code) { return code == LockManager::kRead ? F_RDLCK : F_WRLCK; }

bool IsKnownCode(int code) {
    return code == LockManager::kRead || code == LockManager::kWrite || code == LockManager::kSchemaWrite;
}

std::string Reason(int error) { return std::strerror(error); }

// Never follow a link, and never wait on something that is no file (a fifo).
constexpr int kOpenFlags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The lock file, made by this process when there is none: then, and only
// then, it takes the read and write bits of its folder, so that whoever can
// write the folder can lock through it. -1 with errno set when it can be
// neither made nor opened.
int CreateLockFile(const fs::path& file, bool& created) {
    created = false;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0600);
    if (fd >= 0) {
        created = true;
        struct stat folder {};
        if (::stat(file.parent_path().c_str(), &folder) == 0) ::fchmod(fd, folder.st_mode & 0666);
        return fd;
    }
    if (errno != EEXIST) return -1;
    fd = ::open(file.c_str(), O_RDWR | kOpenFlags);
    // A READ lock needs only to read the file; one this user cannot write still serves.
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | kOpenFlags);
    return fd;
}

bool IsRegularFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Open-file-description locks belong to this descriptor alone: two holders in
// one process conflict as two processes do, and the lock goes when the
// descriptor is closed or the process dies.
bool TakeLock(int fd, int code) {
    struct flock lock {};
    lock.l_type = LockTypeOf(code);
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

LockManager::~LockManager() { ClearAll(); }

void LockManager::BeginLocking(std::int32_t& token) {
    static std::int32_t lastSession = 0;
    session_ = ++lastSession;
    token = session_;
}

void LockManager::EndLocking(std::int32_t& token) {
    ClearAll();
    session_ = 0;
    token = 0;
}

fs::path LockManager::LockFileOf(const std::string& dataset) {
    const fs::path key = DatasetKey(dataset);
    return key.parent_path() / ("." + key.filename().string() + ".lock");
}

bool LockManager::Fail(std::string reason, bool conflict) {
    lastFailure_ = std::move(reason);
    lastWasConflict_ = conflict;
    return false;
}

bool LockManager::SetLock(const std::string& dataset, int code) {
    if (!IsKnownCode(code)) return Fail("there is no lock of kind " + std::to_string(code));
    if (dataset.empty()) return Fail("no dataset was named");
    const auto key = std::make_pair(DatasetKey(dataset), code);
    if (held_.count(key) != 0) return true;
    const fs::path file = LockFileOf(dataset);
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail("the folder " + folder.string() + " does not exist");
    bool created = false;
    const int fd = CreateLockFile(file, created);
    if (fd < 0) {
        const int error = errno;
        // Without the right to write the folder this user cannot change the dataset either.
        if ((error == EACCES || error == EROFS) && ::access(folder.c_str(), W_OK) != 0) {
            held_[key] = -1;
            return true;
        }
        if (error == ELOOP) return Fail("its lock file " + file.string() + " is a link");
        if (error == EISDIR) return Fail("its lock file " + file.string() + " is not a regular file");
        return Fail("its lock file " + file.string() + " cannot be opened: " + Reason(error));
    }
    if (!IsRegularFile(fd)) {
        ::close(fd);
        return Fail("its lock file " + file.string() + " is not a regular file");
    }
    if (!TakeLock(fd, code)) {
        const int error = errno;
        ::close(fd);
        if (error == EBADF) return Fail("its lock file " + file.string() + " cannot be written by this user");
        return Fail("another process holds a conflicting lock on it", true);
    }
    held_[key] = fd;
    return true;
}

bool LockManager::ClearLock(const std::string& dataset, int code) {
    const auto found = held_.find(std::make_pair(DatasetKey(dataset), code));
    if (found == held_.end()) return false;
    if (found->second >= 0) ::close(found->second);
    held_.erase(found);
    return true;
}

void LockManager::ClearAll() {
    for (const auto& [key, fd] : held_) {
        if (fd >= 0) ::close(fd);
    }
    held_.clear();
}

}  // namespace ostrel
