#pragma once
// The user's history of runs: every run of a tool, local or remote, from a
// window or the command line, appends one record to a log of the user's
// own, under the XDG state folder ($XDG_STATE_HOME, else ~/.local/state):
// quarnet/runs.log, a JSON object a line. The log is bounded: past its size
// it becomes runs.log.1 (the one before is dropped) and a new one starts.

#include <filesystem>
#include <string>
#include <vector>

namespace zandrel {

struct RunRecord {
    std::string time;                   // local, "YYYY-MM-DD HH:MM:SS"
    std::string where;                  // "local" or "remote"
    std::vector<std::string> requests;  // the request lines, as the engine got them
    int result = 0;                     // the run result: 0 succeeded, 1 warnings, 2 failed, 3 cancelled
    std::vector<std::string> messages;  // the run's output lines
    double seconds = 0;                 // how long it took
};

class RunHistory {
public:
    static constexpr std::uintmax_t kLargestLog = std::uintmax_t{4} << 20;

    // The log of this user: $XDG_STATE_HOME/quarnet/runs.log, else ~/.local/state/quarnet/runs.log.
    static std::filesystem::path DefaultFile();

    explicit RunHistory(std::filesystem::path file = DefaultFile()) : file_(std::move(file)) {}

    // Appends the record; a log that cannot be written costs the run nothing
    // (the history is a convenience): false then.
    bool Append(const RunRecord& record) const;
    // The last runs, oldest first, at most count of them (0: all kept).
    std::vector<RunRecord> Last(std::size_t count) const;

    // The record's text as `quarnet history` prints it.
    static std::string Describe(const RunRecord& record);
    // The result in words.
    static const char* ResultWord(int result);

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace zandrel
