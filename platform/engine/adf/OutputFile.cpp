/*
 * Writes a new file through a buffered stdio stream and has the kernel start writing it to the
 * disk in long stretches as it grows. Append extends the file, and Overwrite patches bytes inside
 * it without changing its size. Once Close has run, both refuse to write.
 */
#include "platform/engine/adf/OutputFile.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/files/FolderHandle.h"

namespace vel::adf {
namespace {

// Large enough for the disk to write in long runs.
constexpr std::uint64_t kWriteBackBytes = 8 << 20;

}  // namespace

OutputFile::OutputFile(const files::FolderHandle& folder, const std::string& name) : path_(folder.Path() / name) {
    FileDescriptor fd = folder.CreateFile(name);
    errno = 0;
    file_ = ::fdopen(fd.Get(), "wb");
    if (file_ == nullptr) Fail("cannot create");
    // From here on fclose closes the descriptor, so fd has to give it up or it would be closed
    // twice.
    fd.Release();
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
}

void OutputFile::Append(std::span<const std::uint8_t> bytes) {
    if (file_ == nullptr) Fail("cannot write to closed file");
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("cannot write");
    size_ += bytes.size();
    // Three appends of 3 MiB start one write-back of 9 MiB at the third; the count then begins
    // again from there.
    if (size_ - writtenBack_ >= kWriteBackBytes) {
        StartWriteBack(writtenBack_, size_ - writtenBack_);
        writtenBack_ = size_;
    }
}

void OutputFile::Overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (file_ == nullptr) Fail("cannot write to closed file");
    if (offset + bytes.size() > size_) Fail("cannot write past the end of");
    errno = 0;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) Fail("cannot seek in");
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("cannot write");
    // Back to the end, because Append writes wherever the stream stands.
    if (std::fseek(file_, 0, SEEK_END) != 0) Fail("cannot seek in");
}

void OutputFile::Close() {
    if (file_ == nullptr) return;
    StartWriteBack(0, 0);  // the rest, and bytes overwritten since
    std::FILE* file = file_;
    // Cleared before fclose, which ends the stream even when it fails, so that the destructor does
    // not close it again.
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) Fail("cannot finish writing");
}

// A failure to start is no failure of the file's: the flush before the
// output is put in place reports what the disk refuses.
void OutputFile::StartWriteBack(std::uint64_t offset, std::uint64_t bytes) {
    errno = 0;
    // The kernel can only write back what has left stdio's buffer. A failed flush means lost
    // bytes, so unlike a failed start it raises.
    if (std::fflush(file_) != 0) Fail("cannot write");
    ::sync_file_range(fileno(file_), static_cast<off64_t>(offset), static_cast<off64_t>(bytes), SYNC_FILE_RANGE_WRITE);
}

void OutputFile::Fail(const char* what) const {
    std::string message = std::string(what) + " " + path_.string();
    if (errno != 0) message += ": " + std::string(std::strerror(errno));
    throw EngineError(message);
}

}  // namespace vel::adf
