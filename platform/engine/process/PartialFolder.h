#pragma once
// The hidden sibling folder an output is built in (".NAME.partial-PID"). It
// is renamed into place when the output is complete, never over anything
// made at the output's name meanwhile, and removed otherwise, also when a
// termination signal ends the process (see RemovePartialOutputsOnTermination).
// Folders that killed runs left behind in the output's folder, whatever
// output they were for, are cleared when the next run there starts.
//
// Others may write the output's folder: the partial folder is made and held
// open once, every file of the output is made through that handle, and the
// renames name it relative to the output folder's handle, so a folder or
// link put at its name meanwhile is never written through nor put in place.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/files/FolderHandle.h"

namespace vel {

class DiskSync;

class PartialFolder {
public:
    // output is resolved (ResolveNewOutput). Makes the folder; raises
    // EngineError naming it when it cannot.
    explicit PartialFolder(const std::filesystem::path& output);
    ~PartialFolder();
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A handle of the folder for a writer (which then keeps it).
    files::FolderHandle Folder() const { return folder_.Duplicate(); }

    // Flushes every file and the folder to the disk, renames the folder to
    // output unless something is there by then, and flushes output's folder.
    // Raises EngineError naming the output when it cannot be put in place.
    void CommitAs(const std::filesystem::path& output);
    void CommitAs(const std::filesystem::path& output, const DiskSync& disk);

    // CommitAs in its steps, for a commit that puts other files in place
    // with the output: Flush may wait for the disk and runs first; the
    // rename of MoveIntoPlace does not wait.
    void Flush(const std::filesystem::path& output, const DiskSync& disk) const;
    void MoveIntoPlace(const std::filesystem::path& output);
    void FlushOutputFolder(const DiskSync& disk) const;
    // Takes back an output put in place whose commit then failed: its files
    // are removed, and its name while it still names this folder.
    void Withdraw();

private:
    void RemoveAbandoned() const;
    void CheckStillOurs(const std::filesystem::path& output) const;
    void Remove(const std::string& name) const;

    files::FolderHandle workspace_;  // the output's folder
    std::string name_;               // the partial folder's name in it
    std::filesystem::path path_;
    int registration_;
    files::FolderHandle folder_;
    std::optional<std::string> committedName_;
};

}  // namespace vel
