/*
 * Writes a main file and, if asked, its index side by side. The constructor puts a provisional
 * header at the start of each, Append collects records and index entries in memory, and Close
 * flushes them before it overwrites the headers with the final lengths. mainBytes_ counts the
 * header and the bytes still buffered, so it is also the offset of the next record. The destructor
 * neither flushes nor fills in lengths, so Close must be called.
 */
#include "platform/engine/coverage/RecordFileWriter.h"

#include <limits>
#include <string>

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/base/EngineError.h"

namespace vel::coverage {
namespace {

namespace fs = std::filesystem;

// Enough to write in large pieces; several files are open at once.
constexpr std::size_t kBufferBytes = 256u << 10;
// File lengths are stored in 32-bit words.
constexpr std::uint64_t kLargestFileBytes = 2ull * std::numeric_limits<std::int32_t>::max();

// Halving drops an odd byte, so offsets are exact only while records have even lengths.
std::int32_t Words(std::uint64_t bytes) { return static_cast<std::int32_t>(bytes / 2); }

}  // namespace

RecordFileWriter::RecordFileWriter(const files::FolderHandle& folder, const std::string& main,
                                   const std::optional<std::string>& index, adf::FileHeader header)
    : main_(std::make_unique<adf::OutputFile>(folder, main)), header_(header) {
    main_->Append(header_.Encode());
    if (index) {
        index_ = std::make_unique<adf::OutputFile>(folder, *index);
        index_->Append(header_.Encode());
    }
    buffer_.reserve(kBufferBytes);
}

RecordFileWriter::~RecordFileWriter() = default;

void RecordFileWriter::Append(std::span<const std::uint8_t> record) {
    // Tested before anything changes, so a refused record leaves the counts and buffers as they
    // were.
    if (mainBytes_ + record.size() > kLargestFileBytes) {
        throw EngineError("coverage file too large for the coverage layout: more than 4 GiB of records");
    }
    if (index_) {
        // The index repeats the record's own length word.
        const std::int32_t lengthWords = static_cast<std::int32_t>((record.size() - 8) / 2);
        // Must come before mainBytes_ grows: a 48-byte record starting at byte 200 gets the entry
        // 100, 20.
        adf::AppendBigEndian(indexBuffer_, Words(mainBytes_));
        adf::AppendBigEndian(indexBuffer_, lengthWords);
        indexBytes_ += 8;
    }
    buffer_.insert(buffer_.end(), record.begin(), record.end());
    mainBytes_ += record.size();
    ++records_;
    if (buffer_.size() >= kBufferBytes || indexBuffer_.size() >= kBufferBytes) FlushBuffer();
}

void RecordFileWriter::FlushBuffer() {
    main_->Append(buffer_);
    buffer_.clear();
    if (index_) {
        index_->Append(indexBuffer_);
        indexBuffer_.clear();
    }
}

void RecordFileWriter::Close() {
    FlushBuffer();
    adf::FileHeader header = header_;
    header.fileWords = Words(mainBytes_);
    main_->Overwrite(0, header.Encode());
    main_->Close();
    if (index_) {
        header.fileWords = Words(indexBytes_);
        index_->Overwrite(0, header.Encode());
        index_->Close();
    }
}

}  // namespace vel::coverage
