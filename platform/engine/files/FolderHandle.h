#pragma once
// An open folder that a run writes in. Another user who can write the
// workspace may rename a folder away and put a link or a folder of their own
// at its name while the run goes on; a run that makes every file and folder
// relative to its own handles, never following a link, keeps writing into
// what it made, and can tell before it renames anything whether the name
// still holds it.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/base/FileDescriptor.h"

namespace vel::files {

class FolderHandle {
public:
    // The folder at path, which the user named (a link there is theirs).
    // Raises EngineError naming it when it is no folder or cannot be opened.
    static FolderHandle Open(const std::filesystem::path& path);
    // The folder name inside parent, never through a link; made first
    // (0777 less the umask) when missing and make is set.
    static FolderHandle OpenChild(const FolderHandle& parent, const std::string& name, bool make);
    // A new folder name inside parent, made now (it must not exist) and
    // checked to be the folder made: owned by this process's user, empty.
    // what names it in messages ("grid folder": "grid folder PATH already exists").
    static FolderHandle MakeChild(const FolderHandle& parent, const std::string& name,
                                  const std::string& what = "the folder");

    FolderHandle(FolderHandle&&) noexcept = default;
    FolderHandle& operator=(FolderHandle&&) noexcept = default;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    int Fd() const { return fd_.Get(); }
    // Where the folder was opened, for messages.
    const std::filesystem::path& Path() const { return path_; }
    // A second handle of the same folder, for a writer that keeps its own.
    FolderHandle Duplicate() const;

    // The names of the folder's entries, . and .. left out.
    std::vector<std::string> Names() const;

    // A new file name inside the folder, for writing: never over anything
    // there (a link included). Raises EngineError naming it.
    FileDescriptor CreateFile(const std::string& name) const;
    // Whether parent's entry name is this very folder, not a link or
    // another folder put there meanwhile.
    bool IsAt(const FolderHandle& parent, const std::string& name) const;

private:
    FolderHandle(FileDescriptor fd, std::filesystem::path path);

    FileDescriptor fd_;
    std::filesystem::path path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// A new folder for a dataset of the given kind ("grid", "coverage"), made at
// path inside an existing folder; raises EngineError saying why not.
FolderHandle MakeDatasetFolder(std::filesystem::path path, const std::string& kind);

}  // namespace vel::files
