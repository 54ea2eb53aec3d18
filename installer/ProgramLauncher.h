#pragma once
// How the installer starts a registration program: an argument vector and no
// shell, so a folder with a blank stays one argument; the program runs hidden
// and the installer waits for it without a time limit.

#include <string>
#include <vector>

namespace quarnet::installer {

struct LaunchOutcome {
    // The program's exit status (128 + the signal that ended it); 1 when it
    // could not be started.
    int exitCode = 1;
    // Why it could not be started; empty when it ran.
    std::string startFailure;

    bool Started() const { return startFailure.empty(); }
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // arguments[0] is the program's path.
    virtual LaunchOutcome LaunchAppAndWait(const std::vector<std::string>& arguments) = 0;
};

}  // namespace quarnet::installer
