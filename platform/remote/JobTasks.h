#pragma once
// A job's command list (settings lines such as the precision line, the lock
// lines that SET and CLEAR around the requests, the request lines) as the
// tasks of a job array: one task per request, each with the settings lines,
// and with the lock lines of the datasets its request names around it. A
// lock line whose dataset no request names goes with every task.

#include <string>
#include <vector>

namespace zandrel::remote {

using CommandLines = std::vector<std::string>;

// The number of request lines of the list.
std::size_t CountRequests(const CommandLines& commands);
// One command list per request, in the order of the requests.
std::vector<CommandLines> SplitIntoTasks(const CommandLines& commands);

}  // namespace zandrel::remote
