#pragma once
// The lines of a run file, one after the other. A line that fails does not
// keep the others from running, except a data lock that cannot be set: the
// lines after it would read or write data that another holder has, so the
// run stops there and fails.

#include <functional>
#include <istream>
#include <string>

namespace vel {

struct RunFileOutcome {
    bool allSucceeded = true;
    int stoppedAtLine = 0;  // the number of the lock line the run stopped at; 0 when it ran to the end
};

// Whether the line asks the lock manager to set a lock (LOCKMANAGER dataset SET kind).
bool IsLockSetLine(const std::string& line);

// Runs each line that is not blank through runLine (true: it succeeded);
// CR LF line ends are read as LF.
RunFileOutcome RunFileLines(std::istream& file, const std::function<bool(const std::string&)>& runLine);

}  // namespace vel
