#include "platform/objects/LockManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace ostrel {
namespace {

// One dataset, one key: the absolute path with "." and ".." resolved, so that
// two spellings of a path lock the same thing.
std::string DatasetKey(const std::string& dataset) {
    std::error_code ec;
    auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(dataset, ec), ec);
    std::string key = ec ? dataset : path.string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool EnsureSharedDirectory(const std::filesystem::path& directory) {
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec)) return true;
    if (::mkdir(directory.c_str(), 01777) != 0 && errno != EEXIST) return false;
    ::chmod(directory.c_str(), 01777);  // shared by every user, like the temp folder
    return std::filesystem::is_directory(directory, ec);
}

short LockTypeOf(int code) { return code == LockManager::kRead ? F_RDLCK : F_WRLCK; }

bool IsKnownCode(int code) {
    return code == LockManager::kRead || code == LockManager::kWrite || code == LockManager::kSchemaWrite;
}

}  // namespace

std::filesystem::path LockManager::DefaultDirectory() {
    if (const char* dir = std::getenv(kDirectoryVariable); dir != nullptr && *dir != '\0') return dir;
    return std::filesystem::temp_directory_path() / "zandrel-locks";
}

LockManager::LockManager(std::filesystem::path lockDirectory) : directory_(std::move(lockDirectory)) {}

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

std::filesystem::path LockManager::LockFileOf(const std::string& dataset) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(Fnv1a(DatasetKey(dataset))));
    return directory_ / name;
}

bool LockManager::SetLock(const std::string& dataset, int code) {
    if (!IsKnownCode(code) || dataset.empty()) return false;
    const auto key = std::make_pair(DatasetKey(dataset), code);
    if (held_.count(key) != 0) return true;
    if (!EnsureSharedDirectory(directory_)) return false;
    const auto file = LockFileOf(dataset);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::fchmod(fd, 0666);  // other users lock the same datasets
    // Open-file-description locks belong to this descriptor alone: two
    // holders in one process conflict as two processes do, and the lock goes
    // when the descriptor is closed or the process dies.
    struct flock lock {};
    lock.l_type = LockTypeOf(code);
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return false;
    }
    held_[key] = fd;
    return true;
}

bool LockManager::ClearLock(const std::string& dataset, int code) {
    const auto found = held_.find(std::make_pair(DatasetKey(dataset), code));
    if (found == held_.end()) return false;
    ::close(found->second);
    held_.erase(found);
    return true;
}

void LockManager::ClearAll() {
    for (const auto& [key, fd] : held_) ::close(fd);
    held_.clear();
}

}  // namespace ostrel
