/*
 * Opens, makes and lists folders through descriptors, so that later steps act on the folder held
 * open and not on whatever its path has come to name. Each handle notes the device and inode of
 * its descriptor when constructed, and IsAt compares them with a parent's entry. The stored path
 * serves messages only. MakeDatasetFolder opens the parent by path once and makes the new folder
 * relative to that handle.
 */
#include "platform/engine/files/FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/base/EngineError.h"

namespace vel::files {
namespace {

namespace fs = std::filesystem;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw EngineError(what + " " + path.string() + ": " + std::strerror(error));
}


}  // namespace

FolderHandle::FolderHandle(FileDescriptor fd, fs::path path) : fd_(std::move(fd)), path_(std::move(path)) {
    struct stat status {};
    if (::fstat(fd_.Get(), &status) != 0) Fail("cannot read the folder", path_, errno);
    // The pair identifies this folder for as long as fd_ keeps it open, since its inode number
    // cannot go to another folder until then.
    device_ = status.st_dev;
    inode_ = status.st_ino;
}

FolderHandle FolderHandle::Open(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), kFolderFlags));
    if (!fd.IsOpen() && errno == ENOTDIR) throw EngineError("the folder " + path.string() + " is not a folder");
    if (!fd.IsOpen()) Fail("cannot open the folder", path, errno);
    return FolderHandle(std::move(fd), path);
}

FolderHandle FolderHandle::OpenChild(const FolderHandle& parent, const std::string& name, bool make) {
    const fs::path path = parent.path_ / name;
    // EEXIST is no failure here: the open below decides whether what is there will do.
    if (make && ::mkdirat(parent.Fd(), name.c_str(), 0777) != 0 && errno != EEXIST) {
        Fail("cannot create the folder", path, errno);
    }
    FileDescriptor fd(::openat(parent.Fd(), name.c_str(), kFolderFlags | O_NOFOLLOW));
    // Opening a link with O_DIRECTORY and O_NOFOLLOW may answer ELOOP or ENOTDIR, so the entry
    // itself is looked at. The open has already failed by then, and the look only chooses the
    // wording.
    if (!fd.IsOpen() && (errno == ELOOP || errno == ENOTDIR)) {
        struct stat status {};
        const bool link = ::fstatat(parent.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
        throw EngineError("the folder " + path.string() + (link ? " is a link, which is not followed" : " is not a folder"));
    }
    if (!fd.IsOpen()) Fail("cannot open the folder", path, errno);
    return FolderHandle(std::move(fd), path);
}

FolderHandle FolderHandle::MakeChild(const FolderHandle& parent, const std::string& name, const std::string& what) {
    const fs::path path = parent.path_ / name;
    if (::mkdirat(parent.Fd(), name.c_str(), 0777) != 0) {
        if (errno == EEXIST) throw EngineError(what + " " + path.string() + " already exists");
        Fail("cannot create " + what, path, errno);
    }
    // make is false, so a folder that vanished since the mkdirat raises instead of being made
    // again.
    FolderHandle made = OpenChild(parent, name, false);
    struct stat status {};
    // Between the mkdir and the open, someone who can write the parent may
    // have put a folder of their own (or an old one of ours) at the name.
    if (::fstat(made.Fd(), &status) != 0 || status.st_uid != ::geteuid() || !made.Names().empty()) {
        throw EngineError(what + " " + path.string() + " was replaced by another as it was made");
    }
    return made;
}

FolderHandle FolderHandle::Duplicate() const {
    FileDescriptor copy(::fcntl(fd_.Get(), F_DUPFD_CLOEXEC, 0));
    if (!copy.IsOpen()) Fail("cannot open the folder", path_, errno);
    return FolderHandle(std::move(copy), path_);
}

std::vector<std::string> FolderHandle::Names() const {
    std::vector<std::string> names;
    // closedir also closes the descriptor given to fdopendir, so a copy is handed over and fd_
    // stays open.
    const int copy = ::fcntl(fd_.Get(), F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy < 0 ? nullptr : ::fdopendir(copy);
    if (listing == nullptr) {
        if (copy >= 0) ::close(copy);
        throw EngineError("cannot list the folder " + path_.string() + ": " + std::strerror(errno));
    }
    ::rewinddir(listing);  // the copy shares the position of every other handle of the folder
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

FileDescriptor FolderHandle::CreateFile(const std::string& name) const {
    FileDescriptor file(
        ::openat(fd_.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.IsOpen()) Fail("cannot create", path_ / name, errno);
    return file;
}

bool FolderHandle::IsAt(const FolderHandle& parent, const std::string& name) const {
    struct stat status {};
    // A link shows as itself here, so even one that leads to this folder fails S_ISDIR. A missing
    // entry gives false, not an error.
    return ::fstatat(parent.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
           status.st_dev == device_ && status.st_ino == inode_;
}

FolderHandle MakeDatasetFolder(fs::path path, const std::string& kind) {
    // For "out/grid/" the filename is empty and parent_path() gives "out/grid", whose last part
    // can then name the new folder. A bare "grid" has no parent path and is made in the current
    // folder.
    if (path.filename().empty()) path = path.parent_path();  // a trailing separator
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(parent, ec)) {
        throw EngineError("cannot create " + kind + " folder " + path.string() + ": folder " + parent.string() +
                          " does not exist");
    }
    return FolderHandle::MakeChild(FolderHandle::Open(parent), path.filename().string(), kind + " folder");
}

}  // namespace vel::files
