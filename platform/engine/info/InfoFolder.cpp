/*
 * Registers external tables in a workspace's info folder: two small files per table, .nit and
 * .dat, and a record in arc.dir. InfoFolder::Register checks the tables, then a LockedRegistration
 * holds the folder's lock while it reads arc.dir, changes the records in memory and writes them
 * back whole. The table files are put in place first and arc.dir last, so a new table is not
 * listed before its files exist. Each file is replaced by a rename, never changed in place.
 */
#include "platform/engine/info/InfoFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#include "platform/engine/EngineError.h"
#include "platform/engine/FileDescriptor.h"
#include "platform/engine/info/InfoRecords.h"

namespace vel::info {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it must be called straight after the failed system call.
[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
    throw EngineError(what + " " + path.string() + ": " + std::strerror(errno));
}

// The cast to unsigned char matters: std::toupper is undefined for negative char values.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void CreateInfoFolder(const fs::path& info) {
    // Another process may have made the folder first, so EEXIST is accepted; the check below then
    // makes sure that the name is not a plain file's.
    if (::mkdir(info.c_str(), 0777) != 0 && errno != EEXIST) Fail("cannot create the info folder", info);
    struct stat status {};
    if (::stat(info.c_str(), &status) != 0) Fail("cannot read the info folder", info);
    if (!S_ISDIR(status.st_mode)) throw EngineError("the info folder " + info.string() + " is not a folder");
}

// The lock is held on the info folder itself, not on arc.dir, because
// arc.dir is replaced by a rename and a lock on the old file would no longer
// exclude anyone. It goes with the descriptor: closing it, or the process
// ending, releases it.
FileDescriptor LockInfoFolder(const fs::path& info) {
    // O_CLOEXEC keeps the descriptor out of programs this process starts, which would otherwise go
    // on holding the lock.
    FileDescriptor folder(::open(info.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) Fail("cannot open the info folder", info);
    // Waits as long as another process holds the lock; a signal only restarts the wait.
    while (::flock(folder.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) Fail("cannot lock the info folder", info);
    }
    return folder;
}

// Fills bytes completely or throws: pread may return fewer bytes than asked for, so it goes on
// from where it stopped.
void ReadAll(int fd, std::uint64_t offset, std::span<std::uint8_t> bytes, const fs::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail("cannot read", path);
        // Zero means the end of the file, and without this case the loop would never end.
        if (got == 0) throw EngineError("cannot read " + path.string() + ": it shrank while locked");
        done += static_cast<std::size_t>(got);
    }
}

void WriteAll(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes, const fs::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) Fail("cannot write", path);
        done += static_cast<std::size_t>(put);
    }
}

// A torn last record (left by a writer that wrote arc.dir in place) is not
// kept. A missing arc.dir is an empty one.
std::vector<ArcDirRecord> ReadRecords(const fs::path& arcDir) {
    FileDescriptor file(::open(arcDir.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.Get() < 0 && errno == ENOENT) return {};
    if (file.Get() < 0) Fail("cannot open", arcDir);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) Fail("cannot read", arcDir);
    if (!S_ISREG(status.st_mode)) throw EngineError(arcDir.string() + " is not a file");
    // The division drops a partial record: a file of three and a half records gives 3.
    const std::size_t count = static_cast<std::size_t>(status.st_size) / kArcDirRecordSize;
    std::vector<ArcDirRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) ReadAll(file.Get(), i * kArcDirRecordSize, records[i], arcDir);
    return records;
}

// Above every number in arc.dir and every arcNNNN file, so that a new table
// never takes over the files of one whose record was lost.
int NextFreeNumber(const std::vector<ArcDirEntry>& entries, const fs::path& info) {
    // An empty folder gives number 0. Deleted records count too, so their numbers are not given
    // out again: records up to 6 and files up to 9 give 10.
    int highest = -1;
    for (const ArcDirEntry& entry : entries) highest = std::max(highest, entry.number.value_or(-1));
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(info, ec)) {
        highest = std::max(highest, NumberOfInfoFile(file.path().filename().string()).value_or(-1));
    }
    if (ec) throw EngineError("cannot list the info folder " + info.string() + ": " + ec.message());
    return highest + 1;
}

// Written under a hidden name, flushed and renamed, so a reader (or a run
// killed at any moment) sees the old file or the new one, whole.
void ReplaceFile(const fs::path& info, const std::string& name, std::span<const std::uint8_t> bytes,
                 const std::function<void()>& beforeRename = {}) {
    const fs::path target = info / name;
    // In the same folder, so that the rename stays within one file system; the process id keeps
    // the names of different processes apart.
    const fs::path temporary = info / ("." + name + ".tmp-" + std::to_string(::getpid()));
    ::unlink(temporary.c_str());
    // With O_EXCL the file is newly made here, so what a killed run left behind is never written
    // into.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.Get() < 0) Fail("cannot create", temporary);
    try {
        WriteAll(file.Get(), 0, bytes, temporary);
        // Flushed before the rename, or a crash could leave the final name on a file whose bytes
        // never reached the disk.
        if (::fsync(file.Get()) != 0) Fail("cannot flush", temporary);
        // Runs when the new file is complete but the old one still stands; if it throws, the
        // temporary file goes and the target stays as it was.
        if (beforeRename) beforeRename();
        if (::rename(temporary.c_str(), target.c_str()) != 0) Fail("cannot put in place", target);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

// Checks all tables before anything on disk changes. Names are compared without case, as in
// arc.dir, so "roads" and "Roads" are the same table.
void CheckTables(std::span<const ExternalTable> tables) {
    std::set<std::string> names;
    for (const ExternalTable& table : tables) {
        CheckTable(table);
        if (!names.insert(UpperCase(table.name)).second) {
            throw EngineError("info table " + table.name + " is given twice");
        }
    }
}

// One registration: the info folder held locked, arc.dir's records as they
// are on disk, changed in memory and written back whole by Commit.
class LockedRegistration {
public:
    explicit LockedRegistration(const fs::path& info)
        : info_(info), arcDir_(info / "arc.dir"), lock_(LockInfoFolder(info)), records_(ReadRecords(arcDir_)),
          entries_(Decode(records_)), nextNumber_(NextFreeNumber(entries_, info)) {}

    // A table already registered keeps its number and its place in arc.dir. Of active records 2
    // and 5 with its name, 2 is overwritten and 5 marked deleted. If the first has no readable
    // number, the table gets a new number and both are marked deleted.
    void Register(const ExternalTable& table) {
        std::vector<std::size_t> twins = ActiveEntriesNamed(table.name);
        std::optional<std::size_t> reused;
        if (!twins.empty() && entries_[twins.front()].number) {
            reused = twins.front();
            twins.erase(twins.begin());
        }
        const int number = reused ? *entries_[*reused].number : TakeNumber(table);
        const std::string base = InfoFileBase(number);
        // A new number's files are not listed in arc.dir until Commit. If the run ends before
        // that, NextFreeNumber passes over them next time.
        ReplaceFile(info_, base + ".nit", EncodeFieldDefinitions(table));
        ReplaceFile(info_, base + ".dat", EncodeDataPath(table));
        const ArcDirRecord record = EncodeArcDirRecord(table, number);
        if (reused) {
            // The entry needs no change: name (but for case), number and active state stay the
            // same.
            records_[*reused] = record;
        } else {
            records_.push_back(record);
            // records_ and entries_ must stay in step, since one index is used for both.
            entries_.push_back(ArcDirEntry{UpperCase(table.name), number, false});
        }
        for (std::size_t twin : twins) MarkDeleted(twin);
    }

    // Also finds tables registered just before, so a name both registered and retired in one call
    // ends up deleted. An unknown name does nothing.
    void Retire(const std::string& name) {
        for (std::size_t index : ActiveEntriesNamed(name)) MarkDeleted(index);
    }

    // arc.dir always exists afterwards: a reader does not take the folder's
    // datasets for readable without it.
    void Commit(const std::function<void()>& beforeReplacing) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(records_.size() * kArcDirRecordSize);
        for (const ArcDirRecord& record : records_) bytes.insert(bytes.end(), record.begin(), record.end());
        ReplaceFile(info_, "arc.dir", bytes, beforeReplacing);
        // Flushing the folder after the last rename makes that one and the earlier ones for .nit
        // and .dat files survive a crash.
        if (::fsync(lock_.Get()) != 0) Fail("cannot flush the info folder", info_);
    }

private:
    static std::vector<ArcDirEntry> Decode(const std::vector<ArcDirRecord>& records) {
        std::vector<ArcDirEntry> entries;
        entries.reserve(records.size());
        for (const ArcDirRecord& record : records) entries.push_back(DecodeArcDirRecord(record));
        return entries;
    }

    std::vector<std::size_t> ActiveEntriesNamed(const std::string& name) const {
        const std::string wanted = UpperCase(name);
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].deleted && UpperCase(entries_[i].name) == wanted) found.push_back(i);
        }
        return found;
    }

    int TakeNumber(const ExternalTable& table) {
        // kLargestTableNumber itself is still given out.
        if (nextNumber_ > kLargestTableNumber) {
            throw EngineError("info table " + table.name + ": the info folder " + info_.string() +
                              " has no table number left");
        }
        return nextNumber_++;
    }

    void MarkDeleted(std::size_t index) {
        const std::array<std::uint8_t, 2> flag = DeletedFlag();
        // Only the flag's two bytes change; the rest of the record stays as it was read.
        std::copy(flag.begin(), flag.end(), records_[index].begin() + kDeletedFlagOffset);
        entries_[index].deleted = true;
    }

    fs::path info_;
    fs::path arcDir_;
    // Must stay declared before records_: members are initialised in this order, so arc.dir is
    // read only once the lock is held.
    FileDescriptor lock_;
    std::vector<ArcDirRecord> records_;
    std::vector<ArcDirEntry> entries_;
    int nextNumber_;
};

}  // namespace

// Touches nothing on disk; the folder is made by Register.
InfoFolder::InfoFolder(fs::path workspace) : path_(std::move(workspace) / "info") {}

// beforeReplacing runs under the lock, with the table files already in place and arc.dir still the
// old one. If it throws, arc.dir stays unchanged, but the table files already replaced are not put
// back.
void InfoFolder::Register(std::span<const ExternalTable> tables, const std::vector<std::string>& retire,
                          const std::function<void()>& beforeReplacing) {
    CheckTables(tables);
    CreateInfoFolder(path_);
    LockedRegistration registration(path_);
    for (const ExternalTable& table : tables) registration.Register(table);
    for (const std::string& name : retire) registration.Retire(name);
    registration.Commit(beforeReplacing);
}

}  // namespace vel::info
