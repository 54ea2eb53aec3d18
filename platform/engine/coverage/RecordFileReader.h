#pragma once
// Reads a headered coverage file record by record, holding one record at a
// time, so a file of any size is read in bounded memory. The header and every
// record length are checked against the file before anything is taken from
// it: a negative or oversized length, a file shorter than its header says or
// a record running past the end is refused with a message naming the file.
// The file is opened without blocking and never through a link, and read
// only when it is a regular file: a FIFO, a device or a link put in a
// coverage's place is refused, naming it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/adf/FileHeader.h"
#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/coverage/CoverageTypes.h"
#include "platform/engine/coverage/RecordBytes.h"

namespace vel::coverage {

// Precision code at offset 4: below 0 (or above 1000) means double.
Precision PrecisionOfCode(std::int32_t code);

class RecordFileReader {
public:
    // A record longer than this is taken for damage, not read.
    static constexpr std::size_t kLargestRecordBytes = 256u << 20;

    // Raises EngineError naming the file when it cannot be opened or its header is not one.
    explicit RecordFileReader(std::filesystem::path path);
    // A file opened already (through its folder's handle); path names it in messages.
    RecordFileReader(const FileDescriptor& file, std::filesystem::path path);
    ~RecordFileReader();
    RecordFileReader(const RecordFileReader&) = delete;
    RecordFileReader& operator=(const RecordFileReader&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    const adf::FileHeader& Header() const { return header_; }
    Precision FilePrecision() const { return PrecisionOfCode(header_.precisionCode); }
    // Bytes of records the header announces (the file's length less its header).
    std::uint64_t DataBytes() const { return end_ - adf::kFileHeaderBytes; }

    // The next record of a file of numbered records of varying length: its
    // number and the bytes after its number and length words. Nothing at the end.
    std::optional<RecordBytes> Next(std::int32_t& number);
    // The next record of `size` bytes of a file of fixed records.
    std::optional<RecordBytes> NextFixed(std::size_t size);

private:
    void Open(const FileDescriptor& file);
    void Read(std::size_t count);
    [[noreturn]] void Fail(const std::string& what) const;

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::filesystem::path path_;
    // Owned from the moment it is opened: a header the constructor refuses closes it too.
    std::unique_ptr<std::FILE, FileCloser> file_;
    adf::FileHeader header_;
    std::uint64_t end_ = 0;
    std::uint64_t position_ = 0;
    std::int64_t records_ = 0;
    std::vector<std::uint8_t> buffer_;
};

// tol.adf has no header: all of its 12-byte records, read whole (it is tiny).
std::vector<std::uint8_t> ReadHeaderlessFile(const std::filesystem::path& path, std::size_t largest);
std::vector<std::uint8_t> ReadHeaderlessFile(const FileDescriptor& file, const std::filesystem::path& path,
                                             std::size_t largest);

}  // namespace vel::coverage
