/*
 * Folds Slurm's answer about a job into one JobState. JobStateOf walks the answer's records once,
 * collecting each one's state word and counting tasks, and Overall then picks a single word for
 * the whole job by precedence. Waiting array tasks can share one record that names them as ranges,
 * so their number is parsed from that text. IsEnded decides both which tasks count as finished and
 * what HasEnded tells callers.
 */
#include "platform/remote/JobState.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

namespace zandrel::remote {
namespace {

// A missing field and one that is not a string both read as empty, so callers test only for empty.
std::string Text(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool IsArrayTask(const nlohmann::json& record) {
    const auto task = record.find("array_task_id");
    return task != record.end() && task->is_number_integer();
}

// A number at the front of the text, which it then no longer holds.
bool TakeNumber(std::string_view& text, long long& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// How many task ids one range names: "5", "1-3" or "7-9:2". Task ids are
// not negative; a range that makes no sense names none.
long long CountRange(std::string_view range) {
    long long first = 0, last = 0, step = 1;
    if (!TakeNumber(range, first) || first < 0) return 0;
    // A lone number counts as one id, whatever follows it other than a dash.
    if (range.empty() || range.front() != '-') return 1;
    range.remove_prefix(1);
    if (!TakeNumber(range, last) || last < first) return 0;
    if (!range.empty() && range.front() == ':') {
        range.remove_prefix(1);
        if (!TakeNumber(range, step) || step <= 0) return 0;
    }
    // Counts both ends of the range: "7-9:2" gives (9 - 7) / 2 + 1 = 2, for tasks 7 and 9.
    return (last - first) / step + 1;
}

// How many task ids "1-3,5,7-9:2%4" names; no more than an int holds,
// whatever a server says.
int CountTaskIds(std::string_view ids) {
    // The part from '%' on names no tasks. Without a '%', find gives npos and substr keeps the
    // whole text.
    ids = ids.substr(0, ids.find('%'));
    long long count = 0;
    while (!ids.empty() && count < std::numeric_limits<int>::max()) {
        const std::size_t end = std::min(ids.find(','), ids.size());
        count += CountRange(ids.substr(0, end));
        // Skips the comma too; the inner limit matters for the last range, which has none after
        // it. "1-3,5,7-9:2" adds up to 3 + 1 + 2 = 6.
        ids.remove_prefix(std::min(end + 1, ids.size()));
    }
    return static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
}

// Names the states of a job still under way. Any other word counts as ended, even an empty one,
// which is why HasEnded tests for empty first.
bool IsEnded(const std::string& state) { return state != "PENDING" && state != "RUNNING" && state != "COMPLETING" &&
                                                state != "CONFIGURING" && state != "SUSPENDED" && state != "REQUEUED"; }

bool IsFailure(const std::string& state) {
    static const char* failures[] = {"FAILED", "NODE_FAIL", "TIMEOUT", "OUT_OF_MEMORY", "BOOT_FAIL", "DEADLINE"};
    return std::any_of(std::begin(failures), std::end(failures), [&](const char* f) { return state == f; });
}

// The order of the tests is the precedence: COMPLETED, FAILED and PENDING together read as
// PENDING, and as FAILED once the waiting task has completed. The list must not be empty, since
// the last line takes its front; JobStateOf returns early in that case.
std::string Overall(const std::vector<std::string>& states) {
    const auto any = [&](auto test) { return std::any_of(states.begin(), states.end(), test); };
    if (any([](const std::string& s) { return s == "RUNNING" || s == "COMPLETING" || s == "CONFIGURING"; })) {
        return "RUNNING";
    }
    if (any([](const std::string& s) { return s == "PENDING"; })) return "PENDING";
    if (any(IsFailure)) return "FAILED";
    if (any([](const std::string& s) { return s == "CANCELLED"; })) return "CANCELLED";
    if (std::all_of(states.begin(), states.end(), [](const std::string& s) { return s == "COMPLETED"; })) {
        return "COMPLETED";
    }
    // A single record in a state none of the tests name, such as SUSPENDED, keeps its own word.
    return states.front();
}

}  // namespace

JobState JobStateOf(const nlohmann::json& answer) {
    JobState job;
    const auto records = answer.find("jobs");
    if (records == answer.end() || !records->is_array() || records->empty()) return job;
    std::vector<std::string> states;
    std::string pendingReason;
    long long pendingTasks = 0;
    bool array = false;
    for (const auto& record : *records) {
        const std::string state = Text(record, "job_state");
        array |= IsArrayTask(record) || !Text(record, "array_task_string").empty();
        states.push_back(state);
        if (state == "PENDING" && pendingReason.empty()) pendingReason = Text(record, "state_reason");
        if (!IsArrayTask(record) && !Text(record, "array_task_string").empty()) {
            // Such a record stands for several tasks. With records for tasks 1 to 3 and one that
            // holds "4-10", the total below is 3 + 7 = 10.
            pendingTasks += CountTaskIds(Text(record, "array_task_string"));
        } else if (IsEnded(state)) {
            ++job.finished;
        }
        if (job.output.empty()) job.output = Text(record, "standard_output");
    }
    job.state = Overall(states);
    if (job.state == "PENDING" && pendingReason != "None") job.reason = pendingReason;
    const long long taskRecords = std::count_if(records->begin(), records->end(), IsArrayTask);
    job.tasks = array ? static_cast<int>(std::min<long long>(taskRecords + pendingTasks, std::numeric_limits<int>::max())) : 1;
    // Replaces the count made per record, so that a job that is no array never shows more than its
    // one task finished.
    if (!array) job.finished = IsEnded(job.state) ? 1 : 0;
    return job;
}

bool HasEnded(const JobState& job) { return !job.state.empty() && IsEnded(job.state); }

}  // namespace zandrel::remote
