#pragma once
// Data locks of a local run: the lock list built from a table of requests, taken
// through the object library's lock manager before the first request and
// released after the last.
//
// A lock line is "LOCKMANAGER " + dataset + " SET " + READ, WRITE or
// SCHEMAWRITE; its word 2 is the dataset, word 4 the kind.

#include <string>
#include <vector>

namespace ostrel {
class LockManager;
}

namespace quarnet {

class MessageBoxService;

using LockList = std::vector<std::string>;
// Rows of values, a column a field.
using ValueTable = std::vector<std::vector<std::string>>;

// Asks a running catalog application to let go of a dataset before it is
// locked. Without one nothing happens.
class CatalogHold {
public:
    virtual ~CatalogHold() = default;
    virtual void ReleaseCatalogHold(const std::string& dataset) = 0;
};

// Fills the list from the column lock flags (one per column, CR LF between
// them: R, W or SW, or none) and the values of the flagged columns of the
// rows, down to the first row without a value there (or "#"): one line per
// dataset, the strongest kind asked for.
void BuildLockList(const std::string& columnLocks, int columnCount, const ValueTable& rows, LockList& list);

// Replaces the kind from by to in every line whose dataset no request uses in
// place (word p equal to the dataset and word q equal to word p).
void DowngradeLocks(LockList& list, const std::vector<std::string>& requests, const std::string& from,
                    const std::string& to, int p, int q);

// Sets every lock. When some fail, clears those this attempt set and asks
// Retry or Cancel, listing the failed datasets under their kind; Cancel gives false.
bool AcquireLocks(const LockList& list, ostrel::LockManager& locks, MessageBoxService& boxes,
                  CatalogHold* catalog = nullptr);

// Clears every lock; true when every one was cleared. Shows nothing.
bool ReleaseLocks(const LockList& list, ostrel::LockManager& locks);

// A remote job's commands: the lock lines, the commands, then the lock lines
// with " SET " turned into " CLEAR ".
void AddLockCommands(std::vector<std::string>& commands, const LockList& list);

// The lock manager's code of a lock line's kind (READ 1, WRITE 2, SCHEMAWRITE 5).
int LockCode(const std::string& lockLine);

}  // namespace quarnet
