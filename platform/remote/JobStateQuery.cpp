/*
 * Builds the job list from the history file and fills in the states that are not yet final. Rows
 * marks each job without a kept end as asking; Ask then settles those rows one by one through
 * AskServer. KeepEndState writes the ends it learns back to the history file, where the next Rows
 * finds them and leaves those jobs unasked. ReadEndedOutcome is a separate step that adds warnings
 * and failures from a job's folder.
 */
#include "platform/remote/JobStateQuery.h"

#include "platform/remote/JobFolder.h"
#include "platform/remote/JobOutcome.h"
#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

constexpr int kInvalidJobId = 2017;
// KeepEndState recognises a forgotten job by comparing the row's problem with this text, so a
// forgotten job must be reported with exactly this constant.
constexpr const char* kForgotten = "the server no longer lists the job";

// Answers that any other job of the same server would get too, each after
// the same wait.
bool ServerUnreachable(int answerStatus) {
    return answerStatus == status::kNotRunning || answerStatus == status::kNotFound ||
           answerStatus == status::kNoAnswer || answerStatus == status::kConnectionRefused ||
           answerStatus == status::kNotSent || answerStatus == status::kStopped;
}

// The new row has asking false, so assigning it over a row in Ask also marks that row as settled.
JobRow RowOf(const HistoryRecord& record, std::string problem = {}) {
    JobRow row;
    row.record = record;
    row.problem = std::move(problem);
    return row;
}

// The request that failed and the engine's first words on it, else the
// first account of a task's end.
std::string FailureOf(const JobOutcome& outcome) {
    for (const auto& request : outcome.requests) {
        if (!request.failed) continue;
        return request.line + (request.messages.empty() ? std::string() : ": " + request.messages.front());
    }
    return outcome.failures.empty() ? std::string() : outcome.failures.front();
}

}  // namespace

void ReadEndedOutcome(JobRow& row, const std::map<long, std::filesystem::path>& folders) {
    // Set before the folder is looked up: a job without a folder also counts as read, with no
    // warnings and no failure.
    row.outcomeRead = true;
    const auto folder = folders.find(row.record.requestId);
    if (folder == folders.end()) return;
    const JobOutcome outcome = ReadJobOutcome(folder->second, row.record.requestId);
    row.warnings = outcome.warnings;
    row.failure = FailureOf(outcome);
}

std::vector<JobRow> JobStateQuery::Rows() const {
    const std::map<long, std::string> endStates = ReadEndStates(sources_.historyFile);
    std::vector<JobRow> rows;
    for (const auto& record : ReadJobHistory(sources_.historyFile)) {
        JobRow row = RowOf(record);
        row.asking = true;
        if (const auto kept = endStates.find(record.requestId); kept != endStates.end()) {
            row.state.state = kept->second;
            // The tasks field keeps its default of 1, so a kept job reads as 1 of 1 finished, even
            // if it was an array.
            row.state.finished = 1;
            row.asking = false;
        }
        rows.push_back(row);
    }
    return rows;
}

const SlurmEndpoint* JobStateQuery::EndpointOf(const std::string& connection) const {
    const ServerConnection* found = sources_.settings.Find(connection);
    if (found == nullptr) return nullptr;
    // Endpoints are matched to connections by position alone, so Find must return a pointer into
    // this very vector and both lists must keep the same order.
    const auto index = static_cast<std::size_t>(found - sources_.settings.connections.data());
    return index < sources_.endpoints.size() ? &sources_.endpoints[index] : nullptr;
}

void JobStateQuery::Ask(std::vector<JobRow>& rows, const std::function<void(std::size_t)>& answered) const {
    std::map<long, std::string> endStates = ReadEndStates(sources_.historyFile);
    std::map<std::string, std::string> unreachable;  // server address to the account of it
    // The index is unsigned, so it is tested before it is lowered: three rows are visited as 2, 1,
    // 0, and an empty list not at all.
    for (std::size_t i = rows.size(); i-- > 0;) {
        JobRow& row = rows[i];
        if (!row.asking) continue;
        const SlurmEndpoint* endpoint = EndpointOf(row.record.connection);
        if (endpoint == nullptr) {
            row = RowOf(row.record, "the connection " + row.record.connection + " is no longer defined");
        } else if (const auto known = unreachable.find(endpoint->baseUrl); known != unreachable.end()) {
            row = RowOf(row.record, known->second);
        } else {
            int answerStatus = status::kAccepted;
            row = AskServer(row.record, *endpoint, answerStatus);
            // Keyed by address, not by connection name, so two connections to the same server
            // share one account.
            if (ServerUnreachable(answerStatus)) unreachable[endpoint->baseUrl] = row.problem;
            KeepEndState(row, endStates);
        }
        // Called last, when the row is final and an end that was seen has been recorded. Rows that
        // were not marked get no call.
        if (answered) answered(i);
    }
}

JobRow JobStateQuery::AskServer(const HistoryRecord& record, const SlurmEndpoint& endpoint, int& answerStatus) const {
    JobRow row = RowOf(record);
    const SlurmAnswer answer = SlurmRestApi(endpoint, http_).Job(record.requestId);
    answerStatus = answer.status;
    // Tested before the status, so that this error reads as a forgotten job whatever status came
    // with it, and KeepEndState goes on to look for its end.
    if (answer.slurmError == kInvalidJobId) {
        row.problem = kForgotten;
    } else if (answer.status != status::kAccepted) {
        row.problem = answer.reason;
    } else {
        row.state = JobStateOf(answer.body);
        // An accepted answer that lists no job means the same as the error above.
        if (row.state.state.empty()) row.problem = kForgotten;
    }
    return row;
}

// Slurm forgets a job minutes after its end: the end last seen, else the
// exit records its tasks left in its folder, is kept for when it does.
void JobStateQuery::KeepEndState(JobRow& row, std::map<long, std::string>& endStates) const {
    // Adds an empty entry for a job with no kept end, so empty means nothing is known yet. Being a
    // reference, it also updates the map for the caller.
    std::string& known = endStates[row.record.requestId];
    if (HasEnded(row.state)) {
        // Writes only when the end differs from the one kept, so asking again adds no second
        // record of it.
        if (known != row.state.state) RecordEndState(sources_.historyFile, row.record.requestId, row.state.state);
        known = row.state.state;
        return;
    }
    // Any other problem, such as an unreachable server, tells nothing about the job's end and
    // stays on the row.
    if (row.problem != kForgotten) return;
    if (known.empty()) {
        const auto folder = FindJobFolder(sources_.jobsFolder, row.record.requestId);
        if (folder.empty()) return;
        known = EndStateFromExitRecords(folder);
        if (known.empty()) return;
        RecordEndState(sources_.historyFile, row.record.requestId, known);
    }
    // Leaves the row as Rows would build it from a kept end, with no problem to show.
    row.state = JobState{};
    row.state.state = known;
    row.state.finished = 1;
    row.problem.clear();
}

}  // namespace zandrel::remote
