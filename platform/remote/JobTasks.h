#pragma once
// A job's command list (settings lines such as the precision line, the lock
// lines that SET and CLEAR around the requests, the request lines) as the
// tasks of a job array: each task a run of consecutive requests, with the
// settings lines, and with the lock lines of the datasets its requests name
// around them. A lock line whose dataset no request names goes with every
// task.

#include <string>
#include <vector>

namespace zandrel::remote {

using CommandLines = std::vector<std::string>;

// The number of request lines of the list.
std::size_t CountRequests(const CommandLines& commands);
// At most maxTasks command lists (0: one per request), the requests dealt
// out in their order so that no task has more than one request more than
// another.
std::vector<CommandLines> SplitIntoTasks(const CommandLines& commands, std::size_t maxTasks = 0);

}  // namespace zandrel::remote
