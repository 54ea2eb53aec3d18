#include "platform/engine/process/PartialFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/process/EngineProcess.h"
#include "platform/engine/process/FileSystemDiskSync.h"
#include "platform/engine/process/PartialFolderRegistry.h"
#include "platform/engine/process/TreeRemoval.h"

namespace vel {

namespace fs = std::filesystem;

namespace {

constexpr char kPartialMarker[] = ".partial-";

// The process that named a folder ".NAME.partial-PID"; 0 for any other name.
long OwnerOf(const std::string& name) {
    const std::size_t marker = name.rfind(kPartialMarker);
    if (name.empty() || name[0] != '.' || marker == std::string::npos || marker == 0) return 0;
    const std::string digits = name.substr(marker + sizeof kPartialMarker - 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(digits);
}

[[noreturn]] void AlreadyThere(const fs::path& output) {
    throw EngineError("Project: something was made at the output " + output.string() +
                      " while it was being written; it was left as it is and the projected grid was discarded.");
}

fs::path OutputFolderOf(const fs::path& output) {
    return output.has_parent_path() ? output.parent_path() : fs::path(".");
}

std::string PartialNameOf(const fs::path& output) {
    return "." + output.filename().string() + kPartialMarker + std::to_string(::getpid());
}

// Files first, then the folders that name them, so that no power cut leaves
// a complete-looking output with empty files. Everything is opened through
// the folder's handle, never through a link.
void FlushTree(const files::FolderHandle& folder, const DiskSync& disk) {
    for (const std::string& name : folder.Names()) {
        struct stat status {};
        if (::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            FlushTree(files::FolderHandle::OpenChild(folder, name, false), disk);
        } else if (S_ISREG(status.st_mode)) {
            const fs::path shownAs = folder.Path() / name;
            const FileDescriptor file(::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!file.IsOpen()) throw EngineError("cannot open " + shownAs.string() + ": " + std::strerror(errno));
            disk.Flush(file.Get(), shownAs);
        }
    }
    disk.Flush(folder.Fd(), folder.Path());
}

}  // namespace

PartialFolder::PartialFolder(const fs::path& output)
    : workspace_(files::FolderHandle::Open(OutputFolderOf(output))),
      name_(PartialNameOf(output)),
      path_(OutputFolderOf(output) / name_),
      // Before the folder exists, so that a signal never misses it.
      registration_(PartialFolderRegistry::Add(path_)),
      folder_((RemoveAbandoned(), files::FolderHandle::MakeChild(workspace_, name_, "the output folder"))) {
    PartialFolderRegistry::SetHandle(registration_, folder_.Fd());
}

PartialFolder::~PartialFolder() {
    if (!committedName_) {
        RemoveTreeContentsSignalSafe(folder_.Fd());
        Remove(name_);
    }
    // Before the handle closes, so that a signal handler never uses its number.
    PartialFolderRegistry::Drop(registration_);
}

void PartialFolder::CommitAs(const fs::path& output) { CommitAs(output, FileSystemDiskSync()); }

void PartialFolder::CommitAs(const fs::path& output, const DiskSync& disk) {
    Flush(output, disk);
    MoveIntoPlace(output);
    FlushOutputFolder(disk);
}

void PartialFolder::Flush(const fs::path& output, const DiskSync& disk) const {
    CheckStillOurs(output);
    try {
        FlushTree(folder_, disk);
    } catch (const std::exception& e) {
        throw EngineError("Project: the output " + output.string() + " was not put in place: " + e.what());
    }
}

// A plain rename would replace an empty folder made at the output's name
// meanwhile; and what is renamed must be the folder written, which another
// user may have swapped for a link or a folder of theirs.
void PartialFolder::MoveIntoPlace(const fs::path& output) {
    const std::string target = output.filename().string();
    CheckStillOurs(output);
    int error = ::renameat2(workspace_.Fd(), name_.c_str(), workspace_.Fd(), target.c_str(), RENAME_NOREPLACE) == 0
                    ? 0
                    : errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system that cannot refuse to replace: look first, then rename.
        struct stat status {};
        if (::fstatat(workspace_.Fd(), target.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) AlreadyThere(output);
        error = ::renameat(workspace_.Fd(), name_.c_str(), workspace_.Fd(), target.c_str()) == 0 ? 0 : errno;
    }
    if (error == EEXIST || error == ENOTEMPTY) AlreadyThere(output);
    if (error != 0) {
        throw EngineError("Project: the output " + output.string() + " cannot be put in place: " + std::strerror(error));
    }
    if (!folder_.IsAt(workspace_, target)) {
        // Swapped between the check and the rename: what was renamed goes back.
        ::renameat2(workspace_.Fd(), target.c_str(), workspace_.Fd(), name_.c_str(), RENAME_NOREPLACE);
        CheckStillOurs(output);
    }
    committedName_ = target;
    PartialFolderRegistry::Drop(registration_);
    registration_ = PartialFolderRegistry::kNone;
}

// The output's data is on the disk already; should its name be lost, a
// later run clears the hidden folder it is then found under.
void PartialFolder::FlushOutputFolder(const DiskSync& disk) const {
    try {
        disk.Flush(workspace_.Fd(), workspace_.Path());
    } catch (const EngineError&) {
    }
}

void PartialFolder::Withdraw() {
    if (!committedName_) return;
    RemoveTreeContentsSignalSafe(folder_.Fd());
    Remove(*committedName_);
    committedName_.reset();
}

void PartialFolder::CheckStillOurs(const fs::path& output) const {
    if (folder_.IsAt(workspace_, name_)) return;
    throw EngineError("Project: the folder " + path_.string() + " in which the output " + output.string() +
                      " was being written was replaced by something else while the run wrote it; nothing was put "
                      "in place.");
}

// The name goes only while it still names the folder written: not a link
// or a folder of someone else's put there meanwhile.
void PartialFolder::Remove(const std::string& name) const {
    if (folder_.IsAt(workspace_, name)) ::unlinkat(workspace_.Fd(), name.c_str(), AT_REMOVEDIR);
}

// A hidden folder whose run is over belongs to a killed run.
void PartialFolder::RemoveAbandoned() const {
    std::vector<std::string> names;
    try {
        names = workspace_.Names();
    } catch (const EngineError&) {
        return;  // a folder that cannot be listed keeps what it holds
    }
    for (const std::string& name : names) {
        const long owner = OwnerOf(name);
        if (owner == 0 || MayBeEngineRun(owner)) continue;
        const FileDescriptor folder(
            ::openat(workspace_.Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!folder.IsOpen()) continue;  // a link, a file, or gone
        RemoveTreeContentsSignalSafe(folder.Get());
        ::unlinkat(workspace_.Fd(), name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace vel
