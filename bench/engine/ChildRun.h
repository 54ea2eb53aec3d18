#pragma once
// One program run as a child process, measured on its own: the wall time
// from start to exit, the CPU time of all its threads and its peak resident
// memory. Its output goes to a log file, kept for when it fails.

#include <filesystem>
#include <string>
#include <vector>

namespace quarnet::bench {

struct ChildRun {
    int status = -1;  // the exit status; -1 when a signal ended it or it did not start
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// Runs argv[0] (found on PATH) with its arguments, stdout and stderr into
// log. The dirty pages of earlier runs are flushed first, so that no run pays
// for the writes of the one before.
ChildRun RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& log);

}  // namespace quarnet::bench
