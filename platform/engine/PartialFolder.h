#pragma once
// The hidden sibling folder an output is built in. It is renamed into place
// when the output is complete and removed otherwise; folders that killed runs
// left behind are cleared when the next run for the same output starts.

#include <filesystem>

namespace vel {

class PartialFolder {
public:
    explicit PartialFolder(const std::filesystem::path& output);
    ~PartialFolder();
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Raises EngineError when the rename fails.
    void CommitAs(const std::filesystem::path& output);

private:
    static void RemoveAbandoned(const std::filesystem::path& output);

    std::filesystem::path path_;
    bool committed_ = false;
};

}  // namespace vel
