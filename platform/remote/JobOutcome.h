#pragma once
// What a job's folder tells of how its requests went: the command files say
// what was asked, the engine's log of each task (Slurm's output file) what
// each line said and whether it failed, the exit records how each task
// ended. A log is read only up to a limit, so that the log of a huge batch
// does not fill the memory; what could not be read in full is told in notes.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zandrel::remote {

// What the engine's run prints after the messages of a line that failed.
inline constexpr const char* kFailedLineMark = "vel: the line above failed";
// The most of a log, and of a command file, that is read.
inline constexpr std::size_t kJobFileReadLimit = std::size_t{4} << 20;

struct RequestOutcome {
    std::string line;                   // the request line (not settings or locks)
    std::string output;                 // the output it names (the dataset it writes), empty if none
    std::vector<std::string> messages;  // the engine's message lines for it, without the indent
    int task = 1;                       // the task of the array that ran it (1 for a job that is no array)
    std::filesystem::path log;          // its task's log, empty when there is none
    bool ran = false;                   // the log shows it
    bool ended = false;                 // the log shows its end (not so for one that still runs or was stopped)
    bool failed = false;                // the log marks it failed
};

struct JobOutcome {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> logs;  // the job's output files that exist, in task order
    std::vector<RequestOutcome> requests;     // every request line of the command files, in order
    std::vector<std::string> warnings;        // every "Warning: ..." message of the requests, in order
    // Short texts of what failed besides a request: "task 2: the engine ended
    // with 1" (when its log does not say what failed), "task 1 was
    // cancelled", a run stopped at a lock, a failed lock line.
    std::vector<std::string> failures;
    // What could not be read or told in full: a log cut at the limit, a
    // task that ended without a log, a file that is no regular file.
    std::vector<std::string> notes;

    bool Failed() const;  // a request failed or failures is not empty
};

// What the folder of job jobId tells: the command files, the logs, the exit records.
JobOutcome ReadJobOutcome(const std::filesystem::path& folder, long jobId);

}  // namespace zandrel::remote
