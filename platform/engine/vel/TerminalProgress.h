#pragma once
// Progress on a terminal the way GDAL's programs show it: a number at every
// tenth, a dot at every fortieth between, " - done." at the end:
//   0...10...20...30...40...50...60...70...80...90...100 - done.

#include <ostream>

namespace vel {

class TerminalProgress {
public:
    explicit TerminalProgress(std::ostream& out) : out_(out) {}

    // fraction of the running command, from 0 to 1.
    void Tell(double fraction);
    // After the command: a line it left unfinished (it failed) is ended, and
    // the next command's progress starts afresh.
    void End();

private:
    static constexpr int kTicks = 40;
    std::ostream& out_;
    int shown_ = -1;  // ticks shown of the running command
};

}  // namespace vel
