#pragma once
// The host family's Remote Processing tool without its window: the server
// connections, the selected one, "Schedule Jobs" and "Process remotely",
// each change saved for the user and handed to every running host at once;
// and the job list, the job history with each job's live state from Slurm
// (the end state kept once Slurm no longer lists the job), and cancelling a job. Its window and zandrel-remote are fronts of it.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/remote/JobHistory.h"
#include "platform/remote/JobState.h"
#include "platform/remote/JobStateQuery.h"
#include "platform/remote/RemoteSettings.h"

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel::remote {

class HttpClient;
class PasswordConverter;
struct SlurmEndpoint;

class RemoteProcessing {
public:
    // extraInstanceKey: a host instance key to keep up to date besides the
    // running hosts' (the window's own host, also while it starts).
    RemoteProcessing(registry::RegistryStore& store, const PasswordConverter& converter, const HttpClient& http,
                     std::string extraInstanceKey = "");

    const RemoteSettings& Settings() const { return settings_; }
    // Reads the settings again: another front (the window, zandrel-remote)
    // may have changed them. Every change starts from what is stored.
    void Reload();

    // Adds the connection, or changes the one of that name. An empty token
    // keeps the stored one. The first connection becomes the selected one.
    // Raises RemoteError naming the field that is refused.
    void AddConnection(ServerConnection connection, const std::string& token);
    void RemoveConnection(const std::string& name);
    void SelectServer(const std::string& name);
    void SetScheduleJobs(bool schedule);
    void SetProcessRemotely(bool remote);

    std::filesystem::path HistoryFile() const;
    std::filesystem::path JobsFolder() const;
    std::vector<JobRow> Jobs() const;
    // What a query of the job list needs, taken now (for a query on a thread
    // of its own, which must not touch the store).
    JobListSources JobSources() const;
    // 0 when Slurm took the cancellation, else a status with its reason:
    // status::kJobEnded, with the state it ended in, for a job that had
    // already ended (Slurm takes that cancellation and changes nothing).
    // Raises RemoteError when the history holds no such job.
    int CancelJob(long requestId, std::string& reason) const;
    // The same in two steps, the second needing neither the store nor the
    // settings (for a thread of its own): the server of the job, raising
    // RemoteError as above; and the cancellation there.
    SlurmEndpoint EndpointOfJob(long requestId) const;
    static int CancelJobAt(const SlurmEndpoint& server, long requestId, const HttpClient& http, std::string& reason);

    // The connection's address, user and token, for talking to its server.
    SlurmEndpoint EndpointOf(const ServerConnection& connection) const;

private:
    void Commit();
    const ServerConnection& Existing(const std::string& name) const;

    registry::RegistryStore& store_;
    const PasswordConverter& converter_;
    const HttpClient& http_;
    std::string extraInstanceKey_;
    RemoteSettings settings_;
};

}  // namespace zandrel::remote
