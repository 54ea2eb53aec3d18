/*
 * Opens a headered coverage file, checks its header against the real file size, and then hands out
 * its records in file order. position_ and end_ count bytes from the start of the file, header
 * included, and position_ advances only in Read. The header and the records pass through the one
 * buffer_, and a returned RecordBytes is a view of it, so a record must be used up before the next
 * one is asked for. ReadHeaderlessFile stands apart and shares none of this state.
 */
#include "platform/engine/coverage/RecordFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/files/InputFile.h"

namespace vel::coverage {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kReadBufferBytes = 1u << 20;

}  // namespace

Precision PrecisionOfCode(std::int32_t code) {
    return code < 0 || code > 1000 ? Precision::Double : Precision::Single;
}

RecordFileReader::RecordFileReader(fs::path path) : path_(std::move(path)) {
    Open(files::OpenInputFile(path_, files::Links::Refused));
}

RecordFileReader::RecordFileReader(const FileDescriptor& file, fs::path path) : path_(std::move(path)) { Open(file); }

void RecordFileReader::Open(const FileDescriptor& file) {
    files::CheckRegularFile(file.Get(), path_);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) Fail(std::string("cannot be read: ") + std::strerror(errno));
    // A stream of its own over a copy of the descriptor, which the caller keeps.
    const int copy = ::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0);
    // The copy shares its file offset with the caller's descriptor, so the caller must not read or
    // seek through its own while this reader is in use. Once fdopen succeeds the stream owns the
    // copy; if it fails, the copy is closed below.
    if (copy >= 0) file_.reset(::fdopen(copy, "rb"));
    if (!file_) {
        // Saved first, because close may change errno.
        const int error = errno;
        if (copy >= 0) ::close(copy);
        Fail(std::string("cannot be opened: ") + std::strerror(error));
    }
    // From the start, wherever the caller's descriptor stood.
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) Fail(std::string("cannot be read: ") + std::strerror(errno));
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    // A large buffer for large files only: most coverage files are small.
    if (size > kReadBufferBytes) std::setvbuf(file_.get(), nullptr, _IOFBF, kReadBufferBytes);
    if (size < adf::kFileHeaderBytes) Fail("is cut short: " + std::to_string(size) + " bytes, less than its header");
    Read(adf::kFileHeaderBytes);
    header_ = adf::FileHeader::Decode(std::span<const std::uint8_t, adf::kFileHeaderBytes>(buffer_.data(), adf::kFileHeaderBytes),
                                 path_.string());
    // The header counts 16-bit words: 500 words are 1000 bytes. Widening before the multiplication
    // keeps a large count from overflowing.
    const std::int64_t announced = std::int64_t{header_.fileWords} * 2;
    // Keeps end_ at or above the header's size, so that DataBytes cannot wrap around.
    if (announced < static_cast<std::int64_t>(adf::kFileHeaderBytes)) {
        Fail("has a header that gives it " + std::to_string(announced) + " bytes");
    }
    if (static_cast<std::uint64_t>(announced) > size) {
        Fail("is cut short: its header gives " + std::to_string(announced) + " bytes, the file has " +
             std::to_string(size));
    }
    // A file longer than announced is accepted, and its extra bytes are not read.
    end_ = static_cast<std::uint64_t>(announced);
}

RecordFileReader::~RecordFileReader() = default;

std::optional<RecordBytes> RecordFileReader::Next(std::int32_t& number) {
    if (position_ == end_) return std::nullopt;
    const std::string record = "record " + std::to_string(records_ + 1) + " of " + path_.string();
    if (end_ - position_ < 8) Fail("ends inside " + record);
    Read(8);
    // This view is valid only until the second Read below refills buffer_; both words are copied
    // out of it before that.
    RecordBytes words(buffer_, record);
    number = words.Int32();
    const std::int32_t lengthWords = words.Int32();
    if (lengthWords < 0) Fail("has a negative length in " + record);
    // The length leaves out the 8 bytes just read: a length word of 20 means 40 more bytes, 48 in
    // the file.
    const std::uint64_t bytes = std::uint64_t{2} * static_cast<std::uint32_t>(lengthWords);
    // Both limits come before Read, which would otherwise grow buffer_ to whatever size a damaged
    // length claims.
    if (bytes > end_ - position_) Fail("ends inside " + record + ", which claims " + std::to_string(bytes) + " bytes");
    if (bytes > kLargestRecordBytes) Fail("holds a record too large to be real: " + record);
    Read(static_cast<std::size_t>(bytes));
    ++records_;
    return RecordBytes(buffer_, record);
}

// size must be above zero: with 0 the end would never be reported.
std::optional<RecordBytes> RecordFileReader::NextFixed(std::size_t size) {
    if (end_ - position_ < size) {
        // A short tail is padding, not a record.
        return std::nullopt;
    }
    Read(size);
    ++records_;
    return RecordBytes(buffer_, "record " + std::to_string(records_) + " of " + path_.string());
}

void RecordFileReader::Read(std::size_t count) {
    buffer_.resize(count);
    // Cleared so that a read cut short by the end of the file, which sets no error, can be told
    // from a failed one.
    errno = 0;
    if (count > 0 && std::fread(buffer_.data(), 1, count, file_.get()) != count) {
        Fail(std::string("cannot be read") + (errno != 0 ? std::string(": ") + std::strerror(errno) : ": it shrank"));
    }
    position_ += count;
}

void RecordFileReader::Fail(const std::string& what) const { throw EngineError("coverage file " + path_.string() + " " + what); }

std::vector<std::uint8_t> ReadHeaderlessFile(const fs::path& path, std::size_t largest) {
    return ReadHeaderlessFile(files::OpenInputFile(path, files::Links::Refused), path, largest);
}

// Rewinds and reads the caller's own descriptor, making no copy of it, so its position is not
// preserved.
std::vector<std::uint8_t> ReadHeaderlessFile(const FileDescriptor& file, const fs::path& path, std::size_t largest) {
    files::CheckRegularFile(file.Get(), path);
    // From the start, wherever the caller's descriptor stood.
    if (::lseek(file.Get(), 0, SEEK_SET) != 0) {
        throw EngineError("coverage file " + path.string() + " cannot be read: " + std::strerror(errno));
    }
    const std::string bytes = files::ReadAll(file, path, largest);
    return {bytes.begin(), bytes.end()};
}

}  // namespace vel::coverage
