#include "execution/DataLocks.h"

#include <algorithm>

#include "common/AsciiText.h"
#include "common/TextHelpers.h"
#include "common/TextSplit.h"
#include "datasets/PathRules.h"
#include "platform/objects/LockManager.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"

namespace quarnet {
namespace {

constexpr const char* kRead = "READ";
constexpr const char* kWrite = "WRITE";
constexpr const char* kSchemaWrite = "SCHEMAWRITE";

// The kind a column's lock flag asks for; empty for none.
std::string KindOfFlag(const std::string& flag) {
    // The order of the tests decides mixed flags: "RW" asks for READ, and SW is tried before W
    // because it contains a W.
    if (FindIgnoreCase(flag, "R") != std::string::npos) return kRead;
    if (FindIgnoreCase(flag, "SW") != std::string::npos) return kSchemaWrite;
    if (FindIgnoreCase(flag, "W") != std::string::npos) return kWrite;
    return {};
}

std::string LockLine(const std::string& dataset, const std::string& kind) {
    return "LOCKMANAGER " + dataset + " SET " + kind;
}

std::string Dataset(const std::string& lockLine) { return GetWord(lockLine, 2, " "); }
std::string Kind(const std::string& lockLine) { return GetWord(lockLine, 4, " "); }

// A coverage's attribute or tic table is locked as its coverage. Only the
// last part of the path can name a table: a point in a folder name does not.
std::string LockedDataset(const std::string& value) {
    // For /d/my.dir/roads the search starts at roads, finds no point and keeps the whole path;
    // /d/roads.pat gives the tail .PAT and is locked as /d/roads.
    const std::size_t dot = value.find('.', PathRules::LastPartStart(value));
    if (dot == std::string::npos) return value;
    const std::string tail = ToUpperAscii(value.substr(dot));
    // ".?AT*": a point, any one character, AT (.pat, .aat, ...).
    bool table = tail.size() >= 4 && tail.compare(2, 2, "AT") == 0;
    for (const char* part : {".TIC", ".TAT", ".SEC", ".RAT", ".BND"}) table |= tail.find(part) != std::string::npos;
    return table ? value.substr(0, dot) : value;
}

// Keeps one line per dataset, the kinds ranking READ, WRITE, SCHEMAWRITE: WRITE after READ
// replaces the line, READ after WRITE changes nothing.
void AddLock(LockList& list, const std::string& value, const std::string& wanted) {
    for (auto line = list.begin(); line != list.end(); ++line) {
        // Whole dataset paths: /d/dem is not part of /d/demutm.
        if (!PathRules::SameDataset(Dataset(*line), value)) continue;
        const std::string present = Kind(*line);
        const bool upgrade = (present == kRead && wanted == kWrite) ||
                             ((present == kRead || present == kWrite) && wanted == kSchemaWrite);
        if (upgrade) {
            // Erasing invalidates the iterator, so the loop must be left right after; the raised
            // lock moves to the end of the list.
            list.erase(line);
            list.push_back(LockLine(value, wanted));
        }
        return;  // only the first matching line counts
    }
    list.push_back(LockLine(value, wanted));
}

// A dataset that another holder has is listed by its path alone; any other
// failure (a missing folder, an unusable lock file) says what went wrong.
std::string FailedDataset(const std::string& dataset, const ostrel::LockManager& locks) {
    // Reads the manager's last failure, so it has to run before the next lock is tried.
    if (locks.LastFailureWasConflict()) return dataset;
    return dataset + " (" + locks.LastFailure() + ")";
}

// The search resumes behind each replaced piece and skips the inserted text, so turning WRITE into
// SCHEMAWRITE ends. An empty from returns the text unchanged.
std::string ReplaceIgnoringCase(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t hit = FindIgnoreCase(std::string_view(text).substr(start), from);
        if (from.empty() || hit == std::string::npos) return out + text.substr(start);
        out += text.substr(start, hit) + to;
        start += hit + from.size();
    }
}

}  // namespace

int LockCode(const std::string& lockLine) {
    const std::string kind = Kind(lockLine);
    if (kind == kRead) return ostrel::LockManager::kRead;
    if (kind == kWrite) return ostrel::LockManager::kWrite;
    if (kind == kSchemaWrite) return ostrel::LockManager::kSchemaWrite;
    return 0;
}

void BuildLockList(const std::string& columnLocks, int columnCount, const ValueTable& rows, LockList& list) {
    if (IsBlank(columnLocks)) return;
    const std::vector<std::string> flags = SplitAt(columnLocks, "\r\n");
    for (int column = 1; column <= columnCount; ++column) {
        const auto index = static_cast<std::size_t>(column - 1);
        const std::string kind = index < flags.size() ? KindOfFlag(flags[index]) : "";
        if (kind.empty()) continue;
        for (const auto& row : rows) {
            std::string value = index < row.size() ? row[index] : std::string();
            value.erase(std::remove(value.begin(), value.end(), '\r'), value.end());
            if (value.empty() || EqualsIgnoreCase(value, "#")) break;
            AddLock(list, LockedDataset(value), kind);
        }
    }
}

void DowngradeLocks(LockList& list, const std::vector<std::string>& requests, const std::string& from,
                    const std::string& to, int p, int q) {
    for (auto& line : list) {
        const std::string dataset = Dataset(line);
        bool usedInPlace = false;
        // Paths are compared exactly. With p 2 and q 4, the request "x /d/dem 5 /d/dem" uses
        // /d/dem in place, so its line keeps its kind.
        for (const auto& request : requests) {
            const std::string wordP = GetWord(request, p, " ");
            usedInPlace |= wordP == dataset && GetWord(request, q, " ") == wordP;
        }
        if (!usedInPlace) line = ReplaceIgnoringCase(line, from, to);
    }
}

// Each attempt tries the whole list instead of stopping at the first failure, so one message can
// name all failed datasets. The catalog is asked to let go again on each attempt, before each
// lock.
bool AcquireLocks(const LockList& list, ostrel::LockManager& locks, MessageBoxService& boxes, CatalogHold* catalog) {
    if (list.empty()) return true;
    while (true) {
        std::string failedRead, failedWrite;
        std::vector<std::size_t> set;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string dataset = Dataset(list[i]);
            if (catalog != nullptr) catalog->ReleaseCatalogHold(dataset);
            if (locks.SetLock(dataset, LockCode(list[i]))) {
                set.push_back(i);
            } else {
                (Kind(list[i]) == kRead ? failedRead : failedWrite) += "\t" + FailedDataset(dataset, locks) + "\r\n";
            }
        }
        if (failedRead.empty() && failedWrite.empty()) return true;
        std::string message;
        if (!failedRead.empty()) message += ResText(26037) + "\r\n" + failedRead + "\r\n";
        if (!failedWrite.empty()) message += ResText(26038) + "\r\n" + failedWrite + "\r\n";
        // Cleared before the box opens, so that a waiting user does not block others and a retry
        // starts afresh.
        for (std::size_t i : set) locks.ClearLock(Dataset(list[i]), LockCode(list[i]));
        MessageBox box;
        box.title = ResText(25004);
        box.text = message;
        box.buttons = MessageButtons::RetryCancel;
        box.helpFile = "Zandrel.hlp";
        box.helpContext = 4160000;
        if (boxes.Show(box) != MessageAnswer::Retry) return false;
    }
}

bool ReleaseLocks(const LockList& list, ostrel::LockManager& locks) {
    bool allCleared = true;
    // ClearLock stands left of &&, so it runs for every line even after one has failed.
    for (const auto& line : list) allCleared = locks.ClearLock(Dataset(line), LockCode(line)) && allCleared;
    return allCleared;
}

void AddLockCommands(std::vector<std::string>& commands, const LockList& list) {
    std::vector<std::string> job(list.begin(), list.end());
    job.insert(job.end(), commands.begin(), commands.end());
    for (const auto& line : list) {
        std::string clear = line;
        // "LOCKMANAGER /d/dem SET READ" closes as "LOCKMANAGER /d/dem CLEAR READ"; the kind stays
        // in the line.
        if (const std::size_t at = clear.find(" SET "); at != std::string::npos) clear.replace(at, 5, " CLEAR ");
        job.push_back(clear);
    }
    commands = std::move(job);
}

}  // namespace quarnet
