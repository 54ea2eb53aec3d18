#include "platform/engine/info/InfoFolder.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/files/SignalDeferral.h"
#include "platform/engine/info/InfoFolderFiles.h"
#include "platform/engine/info/InfoRecords.h"
#include "platform/engine/info/InterruptedRegistration.h"

namespace vel::info {
namespace {

namespace fs = std::filesystem;

constexpr char kArcDir[] = "arc.dir";

// The lock is held on the info folder itself, not on arc.dir, because
// arc.dir is replaced by a rename and a lock on the old file would no longer
// exclude anyone. It goes with the handle: closing it, or the process
// ending, releases it. A termination signal ends a run waiting here at once.
void LockInfoFolder(const files::FolderHandle& info) {
    while (::flock(info.Fd(), LOCK_EX) != 0) {
        if (errno != EINTR) throw EngineError("cannot lock the info folder " + info.Path().string() + ": " + std::strerror(errno));
    }
}

void CheckTables(std::span<const ExternalTable> tables) {
    std::set<std::string> names;
    for (const ExternalTable& table : tables) {
        CheckTable(table);
        if (!names.insert(AsciiUpper(table.name)).second) {
            throw EngineError("info table " + table.name + " is given twice");
        }
    }
}

// A file written whole under its temporary name, to be put in place by the commit.
struct PendingFile {
    std::string name;
    std::string temporary;
};

// One registration: the info folder held locked, arc.dir's records as they
// are on disk, changed in memory; every new file written and flushed under
// a temporary name, then all put in place by Commit.
class LockedRegistration {
public:
    LockedRegistration(const files::FolderHandle& workspace, files::FolderHandle info)
        : info_(std::move(info)) {
        LockInfoFolder(info_);
        MendInterruptedRegistrations(workspace, info_, kArcDir);
        records_ = ReadArcDirRecords(info_, kArcDir);
        entries_ = Decode(records_);
        nextNumber_ = NextFreeNumber();
    }

    ~LockedRegistration() {
        for (const PendingFile& file : pending_) RemoveFile(info_, file.temporary);
    }

    void Register(const ExternalTable& table) {
        std::vector<std::size_t> twins = ActiveEntriesNamed(table.name);
        std::optional<std::size_t> reused;
        if (!twins.empty() && entries_[twins.front()].number) {
            reused = twins.front();
            twins.erase(twins.begin());
        }
        const int number = reused ? *entries_[*reused].number : TakeNumber(table);
        if (!reused) newNumbers_.push_back(number);
        const std::string base = InfoFileBase(number);
        Write(base + ".nit", EncodeFieldDefinitions(table));
        Write(base + ".dat", EncodeDataPath(table));
        const ArcDirRecord record = EncodeArcDirRecord(table, number);
        if (reused) {
            records_[*reused] = record;
        } else {
            records_.push_back(record);
            entries_.push_back(ArcDirEntry{AsciiUpper(table.name), number, false});
        }
        for (std::size_t twin : twins) MarkDeleted(twin);
    }

    // Also finds tables registered just before, so a name both registered and retired in one call
    // ends up deleted. An unknown name does nothing.
    void Retire(const std::string& name) {
        for (std::size_t index : ActiveEntriesNamed(name)) MarkDeleted(index);
    }

    // arc.dir always exists afterwards: a reader does not take the folder's
    // datasets for readable without it. Only renames happen with the
    // termination signals held back; whatever a kill (or a signal taken by
    // another thread) interrupts, the next registration settles: the ready
    // arc.dir names everything this commit put in place.
    void Commit(const std::function<void()>& beforeReplacing) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(records_.size() * kArcDirRecordSize);
        for (const ArcDirRecord& record : records_) bytes.insert(bytes.end(), record.begin(), record.end());
        const std::string arcDirTemporary = Write(kArcDir, bytes).temporary;
        pending_.pop_back();
        const std::string ready = ReadyName();
        try {
            files::SignalDeferral deferral;
            RenameInFolder(info_, arcDirTemporary, ready);
            for (const PendingFile& file : pending_) RenameInFolder(info_, file.temporary, file.name);
            pending_.clear();
            if (beforeReplacing) beforeReplacing();
            RenameInFolder(info_, ready, kArcDir);
        } catch (...) {
            RemoveFile(info_, arcDirTemporary);
            RemoveFile(info_, ready);
            for (int number : newNumbers_) {
                RemoveFile(info_, InfoFileBase(number) + ".nit");
                RemoveFile(info_, InfoFileBase(number) + ".dat");
            }
            throw;
        }
        if (::fsync(info_.Fd()) != 0) {
            throw EngineError("cannot flush the info folder " + info_.Path().string() + ": " + std::strerror(errno));
        }
    }

private:
    static std::vector<ArcDirEntry> Decode(const std::vector<ArcDirRecord>& records) {
        std::vector<ArcDirEntry> entries;
        entries.reserve(records.size());
        for (const ArcDirRecord& record : records) entries.push_back(DecodeArcDirRecord(record));
        return entries;
    }

    const PendingFile& Write(const std::string& name, std::span<const std::uint8_t> bytes) {
        PendingFile file{name, TemporaryName(name)};
        RemoveFile(info_, file.temporary);
        pending_.push_back(file);
        WriteNewFile(info_, file.temporary, bytes);
        return pending_.back();
    }

    // Above every number in arc.dir and every arcNNNN file, so that a new
    // table never takes over the files of one whose record was lost.
    int NextFreeNumber() const {
        int highest = -1;
        for (const ArcDirEntry& entry : entries_) highest = std::max(highest, entry.number.value_or(-1));
        for (const std::string& name : info_.Names()) highest = std::max(highest, NumberOfInfoFile(name).value_or(-1));
        return highest + 1;
    }

    std::vector<std::size_t> ActiveEntriesNamed(const std::string& name) const {
        const std::string wanted = AsciiUpper(name);
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].deleted && AsciiUpper(entries_[i].name) == wanted) found.push_back(i);
        }
        return found;
    }

    int TakeNumber(const ExternalTable& table) {
        if (nextNumber_ > kLargestTableNumber) {
            throw EngineError("info table " + table.name + ": the info folder " + info_.Path().string() +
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

    files::FolderHandle info_;
    std::vector<ArcDirRecord> records_;
    std::vector<ArcDirEntry> entries_;
    int nextNumber_ = 0;
    std::vector<PendingFile> pending_;
    std::vector<int> newNumbers_;
};

}  // namespace

InfoFolder::InfoFolder(fs::path workspace) : workspace_(std::move(workspace)), path_(workspace_ / "info") {}

void InfoFolder::Register(std::span<const ExternalTable> tables, const std::vector<std::string>& retire,
                          const std::function<void()>& beforeReplacing) {
    CheckTables(tables);
    const files::FolderHandle workspace = files::FolderHandle::Open(workspace_);
    LockedRegistration registration(workspace, files::FolderHandle::OpenChild(workspace, "info", true));
    for (const ExternalTable& table : tables) registration.Register(table);
    for (const std::string& name : retire) registration.Retire(name);
    registration.Commit(beforeReplacing);
}

}  // namespace vel::info
