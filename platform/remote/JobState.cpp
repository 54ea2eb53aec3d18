/*
 * Reduces the records of Slurm's answer to one JobState. JobStateOf walks them once, collecting
 * their states, the first pending reason, the first output path and the counts of tasks; Overall
 * then picks one word from the collected states. Tasks may come as records of their own or as a
 * list of ids in one record, so the total is the sum of both. An answer without a filled "jobs"
 * array gives the default JobState.
 */
#include "platform/remote/JobState.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zandrel::remote {
namespace {

std::string Text(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool IsArrayTask(const nlohmann::json& record) {
    const auto task = record.find("array_task_id");
    return task != record.end() && task->is_number_integer();
}

// How many task ids "1-3,5,7-9:2%4" names.
int CountTaskIds(std::string ids) {
    // The part after % limits how many tasks run at once and names no ids.
    if (const auto limit = ids.find('%'); limit != std::string::npos) ids.erase(limit);
    int count = 0;
    std::size_t start = 0;
    while (start < ids.size()) {
        std::size_t end = ids.find(',', start);
        if (end == std::string::npos) end = ids.size();
        const std::string range = ids.substr(start, end - start);
        int first = 0, last = 0, step = 1;
        const int fields = std::sscanf(range.c_str(), "%d-%d:%d", &first, &last, &step);
        if (fields == 1) count += 1;
        // For "1-3,5,7-9:2" the ranges add 3, 1 and (9 - 7) / 2 + 1 = 2, 6 in all. The step stays
        // 1 when sscanf reads just two numbers.
        if (fields >= 2 && last >= first && step > 0) count += (last - first) / step + 1;
        start = end + 1;
    }
    return count;
}

// Any word outside this list counts as ended, so a new waiting or running state must be added
// here.
bool IsEnded(const std::string& state) { return state != "PENDING" && state != "RUNNING" && state != "COMPLETING" &&
                                                state != "CONFIGURING" && state != "SUSPENDED" && state != "REQUEUED"; }

bool IsFailure(const std::string& state) {
    static const char* failures[] = {"FAILED", "NODE_FAIL", "TIMEOUT", "OUT_OF_MEMORY", "BOOT_FAIL", "DEADLINE"};
    return std::any_of(std::begin(failures), std::end(failures), [&](const char* f) { return state == f; });
}

// The order of the tests is the rule: COMPLETED, FAILED and RUNNING together read as RUNNING, and
// the failure shows once no task runs or waits. Needs at least one state, because a mix that no
// test fits takes the first one.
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
    return states.front();
}

}  // namespace

JobState JobStateOf(const nlohmann::json& answer) {
    JobState job;
    const auto records = answer.find("jobs");
    if (records == answer.end() || !records->is_array() || records->empty()) return job;
    std::vector<std::string> states;
    std::string pendingReason;
    int pendingTasks = 0;
    bool array = false;
    for (const auto& record : *records) {
        const std::string state = Text(record, "job_state");
        array |= IsArrayTask(record) || !Text(record, "array_task_string").empty();
        states.push_back(state);
        if (state == "PENDING" && pendingReason.empty()) pendingReason = Text(record, "state_reason");
        // Such a record stands for several tasks, so its ids are counted instead of the record.
        if (!IsArrayTask(record) && !Text(record, "array_task_string").empty()) {
            pendingTasks += CountTaskIds(Text(record, "array_task_string"));
        } else if (IsEnded(state)) {
            ++job.finished;
        }
        if (job.output.empty()) job.output = Text(record, "standard_output");
    }
    job.state = Overall(states);
    if (job.state == "PENDING" && pendingReason != "None") job.reason = pendingReason;
    const int taskRecords = static_cast<int>(std::count_if(records->begin(), records->end(), IsArrayTask));
    // Two task records and a list of "4-10" give 2 + 7 = 9 tasks.
    job.tasks = array ? taskRecords + pendingTasks : 1;
    // Without an array the job counts once, however many records the answer holds for it.
    if (!array) job.finished = IsEnded(job.state) ? 1 : 0;
    return job;
}

}  // namespace zandrel::remote
