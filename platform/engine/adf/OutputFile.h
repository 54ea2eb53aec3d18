#pragma once
// A binary file being written. Every failure raises vel::EngineError naming
// the file; the destructor closes silently, so a writer that gives up leaves
// what was written so far.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace vel::adf {

class OutputFile {
public:
    // Creates the file, replacing one of the same name.
    explicit OutputFile(std::filesystem::path path);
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

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

}  // namespace vel::adf
