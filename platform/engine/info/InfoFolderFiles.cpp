/*
 * Reads, writes, renames and removes single files relative to the open info folder, and makes and
 * recognises the hidden names that mark unfinished work. A new file goes through WriteNewFile
 * under its TemporaryName and then RenameInFolder; a new arc.dir passes through its ReadyName in
 * between. The process number ending those names keeps processes from using each other's files.
 */
#include "platform/engine/info/InfoFolderFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/files/InputFile.h"

namespace vel::info {
namespace {

constexpr char kTemporaryMarker[] = ".tmp-";
constexpr char kReadyPrefix[] = ".arc.dir.ready-";

// Digits must run to the end of the name: ".arc0007.nit.tmp-412" passes, while ".arc0007.nit.tmp-"
// and ".arc0007.nit.tmp-41x" do not.
bool EndsWithNumberAfter(const std::string& name, std::size_t marker, std::size_t markerSize) {
    if (marker == std::string::npos) return false;
    const std::string digits = name.substr(marker + markerSize);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

// The reason comes from errno, so call it straight after the system call that failed.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw EngineError(what + " " + path.string() + ": " + std::strerror(errno));
}


}  // namespace

std::vector<ArcDirRecord> ReadArcDirRecords(const files::FolderHandle& info, const std::string& name) {
    const std::filesystem::path path = info.Path() / name;
    const FileDescriptor file = files::OpenInputFileAtIfAny(info.Fd(), name, path, files::Links::Refused);
    if (!file.IsOpen()) return {};
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) Fail("cannot read", path);
    const std::size_t count = static_cast<std::size_t>(status.st_size) / kArcDirRecordSize;
    // Whole records only: one read of them all, into records that lie end to end.
    static_assert(sizeof(ArcDirRecord) == kArcDirRecordSize);
    std::vector<ArcDirRecord> records(count);
    // front() may not be called on an empty vector, so an empty arc.dir gets a null span of length
    // 0.
    const std::span<std::uint8_t> bytes(records.empty() ? nullptr : records.front().data(), count * kArcDirRecordSize);
    const std::ptrdiff_t got = files::ReadFullyAt(file.Get(), 0, bytes);
    if (got < 0) Fail("cannot read", path);
    // Returning the records anyway would leave zero-filled ones at the end, which a registration
    // would then write back into arc.dir.
    if (static_cast<std::size_t>(got) < bytes.size()) {
        throw EngineError("cannot read " + path.string() + ": it shrank while locked");
    }
    return records;
}

std::optional<std::string> ReadDataPath(const files::FolderHandle& info, int number) {
    const std::string name = InfoFileBase(number) + ".dat";
    try {
        const FileDescriptor file =
            files::OpenInputFileAtIfAny(info.Fd(), name, info.Path() / name, files::Links::Refused);
        if (!file.IsOpen()) return std::nullopt;
        std::string path = files::ReadAll(file, info.Path() / name, kDataPathSize);
        // For a path of spaces only, find_last_not_of gives npos; adding 1 wraps to 0 and
        // everything is erased.
        path.erase(path.find_last_not_of(' ') + 1);
        return path;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

std::string TemporaryName(const std::string& name) {
    return "." + name + kTemporaryMarker + std::to_string(::getpid());
}

bool IsTemporaryName(const std::string& name) {
    return name.size() > 1 && name[0] == '.' &&
           EndsWithNumberAfter(name, name.rfind(kTemporaryMarker), sizeof kTemporaryMarker - 1);
}

std::string ReadyName() { return kReadyPrefix + std::to_string(::getpid()); }

bool IsReadyName(const std::string& name) {
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    return name.rfind(kReadyPrefix, 0) == 0 && EndsWithNumberAfter(name, 0, sizeof kReadyPrefix - 1);
}

void WriteNewFile(const files::FolderHandle& info, const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path path = info.Path() / name;
    const FileDescriptor file = info.CreateFile(name);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the bytes, so the loop goes on from what was written; an
        // interrupted call is repeated.
        const ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) Fail("cannot write", path);
        done += static_cast<std::size_t>(put);
    }
    // Flushed before any rename, so that the final name does not come to stand for contents still
    // missing from the disk.
    if (::fsync(file.Get()) != 0) Fail("cannot flush", path);
}

void RenameInFolder(const files::FolderHandle& info, const std::string& from, const std::string& to) {
    if (::renameat(info.Fd(), from.c_str(), info.Fd(), to.c_str()) != 0) Fail("cannot put in place", info.Path() / to);
}

void RemoveFile(const files::FolderHandle& info, const std::string& name) {
    ::unlinkat(info.Fd(), name.c_str(), 0);
}

}  // namespace vel::info
