/*
 * Clears an info folder in two passes over its listing: temporary files are deleted, then each
 * ready arc.dir is settled. Settle compares the waiting records with the current arc.dir, asks
 * TableInPlace about every number that is new or changed, and either renames the ready file into
 * place or undoes it. The folder's lock must already be held, or the files of a registration still
 * running would be taken for leftovers.
 */
#include "platform/engine/info/InterruptedRegistration.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/info/InfoFolderFiles.h"
#include "platform/engine/info/InfoRecords.h"

namespace vel::info {
namespace {

bool IsEntryOfType(const files::FolderHandle& folder, const std::string& name, mode_t type) {
    struct stat status {};
    // A failed lookup counts as "not of that type", and so does a link, whatever it points to.
    return ::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && (status.st_mode & S_IFMT) == type;
}

// The numbers of the active records that the new arc.dir adds or changes.
std::vector<int> NewNumbers(const std::vector<ArcDirRecord>& ready, const std::vector<ArcDirRecord>& current) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < ready.size(); ++i) {
        // Records are compared by position. If arc.dir has 3 records and the ready file 4, with
        // the second changed, the second and fourth are looked at.
        if (i < current.size() && ready[i] == current[i]) continue;
        const ArcDirEntry entry = DecodeArcDirRecord(ready[i]);
        if (!entry.deleted && entry.number) numbers.push_back(*entry.number);
    }
    return numbers;
}

// Unlike NewNumbers this includes deleted records, so the files of any number arc.dir still
// mentions are kept.
std::set<int> NumbersOf(const std::vector<ArcDirRecord>& records) {
    std::set<int> numbers;
    for (const ArcDirRecord& record : records) {
        if (const auto number = DecodeArcDirRecord(record).number) numbers.insert(*number);
    }
    return numbers;
}

// A table's data path names its dataset's folder as ../FOLDER/FILE; one
// inside info itself needs nothing else in place.
bool DatasetInPlace(const files::FolderHandle& workspace, const std::string& dataPath) {
    if (dataPath.rfind("../", 0) != 0) return true;
    const std::string rest = dataPath.substr(3);
    const std::size_t slash = rest.find('/');
    // "../GRID/vat.adf" leads to a check for the folder GRID; "../GRID" and "..//vat.adf" name no
    // folder and file, and count as not in place.
    if (slash == std::string::npos || slash == 0) return false;
    return IsEntryOfType(workspace, rest.substr(0, slash), S_IFDIR);
}

bool TableInPlace(const files::FolderHandle& workspace, const files::FolderHandle& info, int number) {
    const std::string base = InfoFileBase(number);
    if (!IsEntryOfType(info, base + ".nit", S_IFREG)) return false;
    const std::optional<std::string> dataPath = ReadDataPath(info, number);
    return dataPath && DatasetInPlace(workspace, *dataPath);
}

void Settle(const files::FolderHandle& workspace, const files::FolderHandle& info, const std::string& ready,
            const char* arcDir) {
    const std::vector<ArcDirRecord> waiting = ReadArcDirRecords(info, ready);
    const std::vector<ArcDirRecord> current = ReadArcDirRecords(info, arcDir);
    const std::vector<int> numbers = NewNumbers(waiting, current);
    // True for an empty list as well, so a ready file that only marks tables deleted is put in
    // place.
    const bool complete = std::all_of(numbers.begin(), numbers.end(),
                                      [&](int number) { return TableInPlace(workspace, info, number); });
    if (complete) {
        RenameInFolder(info, ready, arcDir);
        return;
    }
    const std::set<int> kept = NumbersOf(current);
    for (int number : numbers) {
        // With numbers 4 and 9 waiting and 4 already in arc.dir, only the files of 9 go; those of
        // 4 still serve the current record.
        if (kept.count(number) > 0) continue;
        RemoveFile(info, InfoFileBase(number) + ".nit");
        RemoveFile(info, InfoFileBase(number) + ".dat");
    }
    // Last on purpose: if this run stops earlier, the ready file still names the table files left
    // to remove.
    RemoveFile(info, ready);
}

}  // namespace

void MendInterruptedRegistrations(const files::FolderHandle& workspace, const files::FolderHandle& info,
                                  const char* arcDir) {
    for (const std::string& name : info.Names()) {
        if (IsTemporaryName(name) && IsEntryOfType(info, name, S_IFREG)) RemoveFile(info, name);
    }
    for (const std::string& name : info.Names()) {
        if (!IsReadyName(name)) continue;
        if (!IsEntryOfType(info, name, S_IFREG)) continue;  // not ours to settle
        try {
            Settle(workspace, info, name, arcDir);
        } catch (const EngineError&) {
            RemoveFile(info, name);  // unreadable: no registration can be made of it
        }
    }
}

}  // namespace vel::info
