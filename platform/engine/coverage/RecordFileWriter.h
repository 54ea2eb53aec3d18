#pragma once
// Writes a headered coverage file record by record and, for the files that
// have one, its index (the offset and length of every record, in words). The
// headers' file lengths are filled in by Close, when they are known. Records
// pass through a buffer of its own, so the writer holds no more than that.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/adf/FileHeader.h"
#include "platform/engine/adf/OutputFile.h"

namespace vel::coverage {

class RecordFileWriter {
public:
    // Both files are made in folder; index: the index file's name, or none
    // for a file without one.
    RecordFileWriter(const files::FolderHandle& folder, const std::string& main, const std::optional<std::string>& index,
                     adf::FileHeader header);
    ~RecordFileWriter();
    RecordFileWriter(const RecordFileWriter&) = delete;
    RecordFileWriter& operator=(const RecordFileWriter&) = delete;

    // One whole record. A record of a file with an index starts with its
    // number and its length in words, which the index repeats.
    void Append(std::span<const std::uint8_t> record);
    std::int64_t Records() const { return records_; }
    // Writes the lengths into both headers and closes both files.
    void Close();

private:
    void FlushBuffer();

    std::unique_ptr<adf::OutputFile> main_;
    std::unique_ptr<adf::OutputFile> index_;
    adf::FileHeader header_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> indexBuffer_;
    std::uint64_t mainBytes_ = adf::kFileHeaderBytes;
    std::uint64_t indexBytes_ = adf::kFileHeaderBytes;
    std::int64_t records_ = 0;
};

}  // namespace vel::coverage
