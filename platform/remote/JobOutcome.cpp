#include "platform/remote/JobOutcome.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/api/WarningPrefix.h"
#include "platform/remote/CappedFileRead.h"
#include "platform/remote/JobSubmission.h"

namespace zandrel::remote {
namespace {

constexpr std::size_t kExitRecordLimit = 64;
constexpr const char* kEngineMark = "vel: ";
constexpr const char* kMessageIndent = "  ";

// One line of a command file, and what the log tells of it.
struct CommandLine {
    std::string text;
    bool request = false;
    bool ran = false;
    bool ended = false;
    bool failed = false;
    std::vector<std::string> messages;
};

// The first line of a task's exit record: the engine's exit status, or
// "cancelled"; nothing while the task runs.
struct ExitRecord {
    enum class Kind { None, Status, Cancelled, Other } kind = Kind::None;
    int status = 0;
    std::string text;

    static ExitRecord Of(const std::string& text) {
        if (text.empty()) return {};
        if (text == "cancelled") return {Kind::Cancelled, 0, text};
        if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return {Kind::Other, 0, text};
        return {Kind::Status, std::stoi(text), text};
    }
    // A shell gives 128 + the signal's number for a program a signal ended.
    bool EngineEndedItself() const { return kind == Kind::Status && status < 128; }
    int Signal() const { return kind == Kind::Status && status > 128 && status < 128 + 65 ? status - 128 : 0; }
};

struct TaskFiles {
    int task = 1;
    std::filesystem::path commands;
    std::filesystem::path log;
    std::filesystem::path exitRecord;
};

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = line.find_first_not_of(" \t");
    while (at != std::string::npos) {
        const std::size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
    }
    return words;
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// Settings (the precision, & lines), locks and comments do no work of their own.
bool IsRequestLine(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return false;
    const std::string command = UpperCase(words.front());
    return command != "PRECISION" && command != "LOCKMANAGER" && !StartsWith(command, "&") && !StartsWith(command, "/*");
}

// Project KIND INPUT OUTPUT PRJFILE ...: paths hold no blanks, so words are plain.
std::string OutputOf(const std::string& request) {
    const std::vector<std::string> words = Words(request);
    return words.size() >= 4 && UpperCase(words[0]) == "PROJECT" ? words[3] : std::string();
}

// CR LF read as LF; the last line of a cut text is only a part of one.
std::vector<std::string> Lines(const std::string& text, bool cut) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size() && !cut) lines.push_back(text.substr(start));
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    return lines;
}

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

void NoteCut(const std::filesystem::path& file, JobOutcome& outcome) {
    outcome.notes.push_back(file.filename().string() + " is longer than " + Megabytes(kJobFileReadLimit) +
                            ": only its first " + Megabytes(kJobFileReadLimit) + " are read");
}

// The file's text when it can be read; a refusal or a cut goes to the notes.
CappedFileText ReadNoted(const std::filesystem::path& file, std::size_t limit, JobOutcome& outcome) {
    CappedFileText read = ReadCappedFile(file, limit);
    if (!read.refusal.empty()) outcome.notes.push_back(read.refusal);
    if (read.cut && limit == kJobFileReadLimit) NoteCut(file, outcome);
    return read;
}

// The lines the engine runs: blank ones it skips.
std::vector<CommandLine> CommandLines(const CappedFileText& file) {
    std::vector<CommandLine> lines;
    for (std::string& text : Lines(file.text, file.cut)) {
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        CommandLine line;
        line.request = IsRequestLine(text);
        line.text = std::move(text);
        lines.push_back(std::move(line));
    }
    return lines;
}

// One job, or one task file per task of an array, numbered from 1.
std::vector<TaskFiles> TasksOf(const std::filesystem::path& folder, long jobId) {
    const std::string job = "job-" + std::to_string(jobId);
    const auto present = [](const std::filesystem::path& file) {
        std::error_code ec;
        return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
    };
    if (present(CommandFile(folder))) return {{1, CommandFile(folder), folder / (job + ".out"), ExitRecordFile(folder, 1)}};
    std::vector<TaskFiles> tasks;
    for (int task = 1; present(TaskCommandFile(folder, task)); ++task) {
        const std::string log = job + "_" + std::to_string(task) + ".out";
        tasks.push_back({task, TaskCommandFile(folder, task), folder / log, ExitRecordFile(folder, task)});
    }
    return tasks;
}

class TaskReading {
public:
    TaskReading(const TaskFiles& files, bool array, JobOutcome& outcome)
        : files_(files), prefix_(array ? "task " + std::to_string(files.task) + ": " : ""), array_(array),
          outcome_(outcome) {}

    void Read() {
        lines_ = CommandLines(ReadNoted(files_.commands, kJobFileReadLimit, outcome_));
        IndexLines();
        const CappedFileText log = ReadNoted(files_.log, kJobFileReadLimit, outcome_);
        if (log.found) {
            log_ = files_.log;
            outcome_.logs.push_back(files_.log);
            MatchLog(Lines(log.text, log.cut));
        }
        const ExitRecord record = ReadExitRecord();
        if (!log.found && log.refusal.empty() && record.kind != ExitRecord::Kind::None) {
            outcome_.notes.push_back(Task() + " ended but left no log " + files_.log.filename().string());
        }
        // The line the log shows last ended when the engine did, unless a
        // signal or a cancellation stopped it there.
        if (current_ && record.EngineEndedItself()) current_->ended = true;
        TellExit(record);
        AddRequests();
    }

private:
    std::string Task() const { return array_ ? "task " + std::to_string(files_.task) : "the job"; }

    // The log prints each line as it runs it, then its messages indented,
    // then the mark when it failed; the engine's own words start "vel: ".
    // A line is matched to the next command line of the same text, so that
    // anything else in the log (a shell's words) is passed over. A line has
    // ended once anything of the engine's follows its messages.
    void MatchLog(const std::vector<std::string>& log) {
        std::size_t next = 0;
        for (const std::string& line : log) {
            if (StartsWith(line, kMessageIndent)) {
                if (current_) current_->messages.push_back(line.substr(2));
            } else if (line == kFailedLineMark) {
                if (current_) MarkFailed(*current_);
                logTellsFailure_ = true;
            } else if (StartsWith(line, kEngineMark)) {
                if (current_) current_->ended = true;
                outcome_.failures.push_back(prefix_ + line.substr(std::string(kEngineMark).size()));
                logTellsFailure_ = true;
            } else if (const auto found = FindLine(line, next); found < lines_.size()) {
                if (current_) current_->ended = true;
                current_ = &lines_[found];
                current_->ran = true;
                next = found + 1;
            }
        }
    }

    // The first command line from `from` on with that text; lines_.size() when none.
    std::size_t FindLine(const std::string& text, std::size_t from) const {
        const auto positions = positions_.find(text);
        if (positions == positions_.end()) return lines_.size();
        const auto found = std::lower_bound(positions->second.begin(), positions->second.end(), from);
        return found == positions->second.end() ? lines_.size() : *found;
    }

    // Where each text stands, so that a log of many lines that are no
    // command's does not search the whole file for each.
    void IndexLines() {
        for (std::size_t at = 0; at < lines_.size(); ++at) positions_[lines_[at].text].push_back(at);
    }

    // A failed setting or lock line is no request's failure but the run's:
    // its first message says why.
    void MarkFailed(CommandLine& line) {
        line.failed = line.ended = true;
        if (line.request) return;
        outcome_.failures.push_back(prefix_ + "the line \"" + line.text + "\" failed" +
                                    (line.messages.empty() ? "" : ": " + line.messages.front()));
    }

    ExitRecord ReadExitRecord() {
        const CappedFileText read = ReadNoted(files_.exitRecord, kExitRecordLimit, outcome_);
        const std::vector<std::string> lines = Lines(read.text, false);
        return ExitRecord::Of(lines.empty() ? std::string() : lines.front());
    }

    // The engine's exit status is told when the log does not already say
    // what failed.
    void TellExit(const ExitRecord& record) {
        using Kind = ExitRecord::Kind;
        if (record.kind == Kind::Cancelled) outcome_.failures.push_back(Task() + " was cancelled");
        if (record.kind == Kind::Other) {
            outcome_.notes.push_back(files_.exitRecord.filename().string() + " holds no exit status: " + record.text);
        }
        if (record.kind != Kind::Status || record.status == 0) return;
        if (const int signal = record.Signal()) {
            outcome_.failures.push_back(prefix_ + "the engine was stopped by signal " + std::to_string(signal) +
                                        " (exit status " + record.text + ")");
        } else if (!logTellsFailure_) {
            outcome_.failures.push_back(prefix_ + "the engine ended with " + record.text);
        }
    }

    void AddRequests() {
        for (CommandLine& line : lines_) {
            if (!line.request) continue;
            RequestOutcome request;
            request.output = OutputOf(line.text);
            request.line = std::move(line.text);
            request.messages = std::move(line.messages);
            request.task = files_.task;
            request.log = log_;
            request.ran = line.ran;
            request.ended = line.ended;
            request.failed = line.failed;
            for (const std::string& message : request.messages) {
                if (StartsWith(message, vel::kWarningPrefix)) outcome_.warnings.push_back(message);
            }
            outcome_.requests.push_back(std::move(request));
        }
    }

    const TaskFiles& files_;
    const std::string prefix_;
    const bool array_;
    JobOutcome& outcome_;
    std::vector<CommandLine> lines_;
    std::filesystem::path log_;
    CommandLine* current_ = nullptr;  // the line the log showed last
    bool logTellsFailure_ = false;
    std::unordered_map<std::string, std::vector<std::size_t>> positions_;
};

}  // namespace

bool JobOutcome::Failed() const {
    return !failures.empty() ||
           std::any_of(requests.begin(), requests.end(), [](const RequestOutcome& request) { return request.failed; });
}

JobOutcome ReadJobOutcome(const std::filesystem::path& folder, long jobId) {
    JobOutcome outcome;
    outcome.folder = folder;
    const std::vector<TaskFiles> tasks = TasksOf(folder, jobId);
    if (tasks.empty()) outcome.notes.push_back(folder.string() + " holds no command file of the job");
    const bool array = !tasks.empty() && tasks.front().commands != CommandFile(folder);
    for (const TaskFiles& task : tasks) TaskReading(task, array, outcome).Read();
    return outcome;
}

}  // namespace zandrel::remote
