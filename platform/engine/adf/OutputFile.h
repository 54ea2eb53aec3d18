#pragma once
// A binary file being written. Every failure raises vel::EngineError naming
// the file; the destructor closes silently, so a writer that gives up leaves
// what was written so far. What is written goes on to the disk as the file
// grows and when it is closed, without waiting for it, so that flushing the
// finished output to the disk finds little left to write.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace vel::files {
class FolderHandle;
}

namespace vel::adf {

class OutputFile {
public:
    // Creates the file name in folder, which must not hold that name yet
    // (nor a link of it).
    OutputFile(const files::FolderHandle& folder, const std::string& name);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Append(std::span<const std::uint8_t> bytes);
    // Replaces bytes already appended, at offset; later appends go to the end.
    void Overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Bytes appended so far.
    std::uint64_t Size() const { return size_; }
    // Flushes and closes; a failure here is a failed write too.
    void Close();

private:
    [[noreturn]] void Fail(const char* what) const;
    // Starts writing the bytes from offset on (to the end: 0) to the disk.
    void StartWriteBack(std::uint64_t offset, std::uint64_t bytes);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t writtenBack_ = 0;  // bytes handed to the disk
};

}  // namespace vel::adf
