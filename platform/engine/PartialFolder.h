#pragma once
// The hidden sibling folder an output is built in (".NAME.partial-PID"). It
// is renamed into place when the output is complete, never over anything
// made at the output's name meanwhile, and removed otherwise, also when a
// termination signal ends the process (see RemovePartialOutputsOnTermination).
// Folders that killed runs left behind in the output's folder, whatever
// output they were for, are cleared when the next run there starts.

#include <filesystem>

namespace vel {

class DiskSync;

class PartialFolder {
public:
    // output is resolved (ResolveNewOutput); the folder itself is made by its writer.
    explicit PartialFolder(const std::filesystem::path& output);
    ~PartialFolder();
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Flushes every file and the folder to the disk, renames the folder to
    // output unless something is there by then, and flushes output's folder.
    // Raises EngineError naming the output when it cannot be put in place.
    void CommitAs(const std::filesystem::path& output);
    void CommitAs(const std::filesystem::path& output, const DiskSync& disk);

private:
    static void RemoveAbandoned(const std::filesystem::path& folder);
    void FlushContents(const std::filesystem::path& output, const DiskSync& disk) const;
    void MoveIntoPlace(const std::filesystem::path& output) const;

    std::filesystem::path path_;
    int registration_;
    bool committed_ = false;
};

}  // namespace vel
