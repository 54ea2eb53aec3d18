#pragma once
// The job list's states, asked of the clusters with nothing but what was
// taken when the query was made (no settings store, no password
// converter), so that a window can have it asked on a thread of its own and
// show the rows as their answers come. A job whose end is kept is not asked
// again: an ended job does not change.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/remote/JobHistory.h"
#include "platform/remote/JobState.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/remote/SlurmRestApi.h"

namespace zandrel::remote {

class HttpClient;

struct JobRow {
    HistoryRecord record;
    JobState state;        // state.state empty when it could not be had
    std::string problem;   // why not, in the server's or the tool's words
    bool asking = false;   // its server is still to be asked
    // Of an ended job, once its folder was read: the engine's warnings, and
    // what failed (the request and the engine's words) when anything did.
    bool outcomeRead = false;
    std::vector<std::string> warnings;
    std::string failure;
};

// What the query needs: the job history, the jobs' folders, and how to reach
// each connection's server.
struct JobListSources {
    std::filesystem::path historyFile;
    std::filesystem::path jobsFolder;
    RemoteSettings settings;
    std::vector<SlurmEndpoint> endpoints;  // one for each of settings.connections, in their order
};

// Reads the outcome of an ended job from its folder (folders: the jobs'
// folders by job ID, IndexJobFolders): its warnings, and what failed.
void ReadEndedOutcome(JobRow& row, const std::map<long, std::filesystem::path>& folders);

class JobStateQuery {
public:
    JobStateQuery(JobListSources sources, const HttpClient& http) : sources_(std::move(sources)), http_(http) {}

    // The history's jobs, oldest first: those whose end is kept with it, the
    // others marked to be asked.
    std::vector<JobRow> Rows() const;
    // Asks the servers about the rows marked to be asked, newest first,
    // calling answered with each row's index as it is settled. A server that
    // cannot be reached costs one wait: its other jobs get the same account.
    // An end seen, or read from a job's exit records once Slurm has
    // forgotten it, is kept with the history.
    void Ask(std::vector<JobRow>& rows, const std::function<void(std::size_t)>& answered = {}) const;

private:
    const SlurmEndpoint* EndpointOf(const std::string& connection) const;
    JobRow AskServer(const HistoryRecord& record, const SlurmEndpoint& endpoint, int& answerStatus) const;
    void KeepEndState(JobRow& row, std::map<long, std::string>& endStates) const;

    JobListSources sources_;
    const HttpClient& http_;
};

}  // namespace zandrel::remote
