#include "platform/engine/PartialFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/EngineError.h"
#include "platform/engine/EngineProcess.h"
#include "platform/engine/FileSystemDiskSync.h"
#include "platform/engine/PartialFolderRegistry.h"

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

bool IsFolder(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.symlink_status(ec).type() == fs::file_type::directory;
}

[[noreturn]] void AlreadyThere(const fs::path& output) {
    throw EngineError("Project: something was made at the output " + output.string() +
                      " while it was being written; it was left as it is and the projected grid was discarded.");
}

}  // namespace

PartialFolder::PartialFolder(const fs::path& output)
    : path_(output.parent_path() / ("." + output.filename().string() + kPartialMarker + std::to_string(::getpid()))),
      // Before the folder exists, so that a signal never misses it.
      registration_(PartialFolderRegistry::Add(path_)) {
    RemoveAbandoned(output.parent_path());
}

PartialFolder::~PartialFolder() {
    std::error_code ec;
    if (!committed_) fs::remove_all(path_, ec);
    PartialFolderRegistry::Drop(registration_);
}

void PartialFolder::CommitAs(const fs::path& output) { CommitAs(output, FileSystemDiskSync()); }

void PartialFolder::CommitAs(const fs::path& output, const DiskSync& disk) {
    FlushContents(output, disk);
    MoveIntoPlace(output);
    committed_ = true;
    PartialFolderRegistry::Drop(registration_);
    registration_ = PartialFolderRegistry::kNone;
    // The output's data is on the disk already; should its name be lost, a
    // later run clears the hidden folder it is then found under.
    try {
        disk.Flush(output.parent_path());
    } catch (const EngineError&) {
    }
}

// Files first, then the folders that name them, so that no power cut leaves
// a complete-looking output with empty files.
void PartialFolder::FlushContents(const fs::path& output, const DiskSync& disk) const {
    try {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::recursive_directory_iterator(path_)) {
            const fs::file_type type = entry.symlink_status().type();
            if (type == fs::file_type::regular) disk.Flush(entry.path());
            if (type == fs::file_type::directory) folders.push_back(entry.path());
        }
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) disk.Flush(*folder);
        disk.Flush(path_);
    } catch (const std::exception& e) {
        throw EngineError("Project: the output " + output.string() + " was not put in place: " + e.what());
    }
}

// A plain rename would replace an empty folder made at the output's name meanwhile.
void PartialFolder::MoveIntoPlace(const fs::path& output) const {
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, output.c_str(), RENAME_NOREPLACE) == 0) return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system that cannot refuse to replace: look first, then rename.
        std::error_code ec;
        if (fs::exists(fs::symlink_status(output, ec))) AlreadyThere(output);
        error = ::rename(path_.c_str(), output.c_str()) == 0 ? 0 : errno;
    }
    if (error == 0) return;
    if (error == EEXIST || error == ENOTEMPTY) AlreadyThere(output);
    throw EngineError("Project: the output " + output.string() + " cannot be put in place: " + std::strerror(error));
}

// A hidden folder whose run is over belongs to a killed run.
void PartialFolder::RemoveAbandoned(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const long owner = OwnerOf(it->path().filename().string());
        if (owner == 0 || !IsFolder(*it) || MayBeEngineRun(owner)) continue;
        std::error_code removal;
        fs::remove_all(it->path(), removal);
    }
}

}  // namespace vel
