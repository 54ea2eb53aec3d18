#pragma once
// The host family's server job object on a Slurm cluster: ServerName is the
// base address of the cluster's REST daemon, ServerInstance the partition,
// UserLogin the Slurm user and UserPassword the token. SubmitJob writes the
// job's command files into a folder of its own under the jobs folder (which
// the nodes must see at the same path) and submits a job that runs the
// engine on them; the request ID is Slurm's job ID.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/remote/HttpClient.h"

namespace zandrel::remote {

class SlurmRestApi;

// A batch of several requests: a job array spread over the nodes (a task
// per node, each with its share of the requests; a task per request when
// there are no more requests than nodes), or all of them one after the
// other in one job.
enum class BatchForm { JobArray, OneJob };

struct ServerJobSetup {
    std::filesystem::path jobsFolder;
    std::string engineProgram;
    BatchForm batchForm = BatchForm::JobArray;
    HttpTimeouts timeouts;
    // Set by the front that waits, to stop waiting for the server.
    const std::atomic<bool>* stop = nullptr;
};

class SlurmServerJob {
public:
    static constexpr const char* kEngineKind = "VEL";

    explicit SlurmServerJob(ServerJobSetup setup) : setup_(std::move(setup)) {}

    void SetServerName(const std::string& name) { serverName_ = name; }
    void SetServerInstance(const std::string& instance) { partition_ = instance; }
    void SetEngineKind(const std::string& kind) { engineKind_ = kind; }
    void SetUserLogin(const std::string& login) { user_ = login; }
    void SetUserPassword(const std::string& token) { token_ = token; }
    // The certificates the server's must chain to, for a cluster with a
    // certificate authority of its own; empty: the system's.
    void SetCertificateAuthority(const std::string& caFile) { caFile_ = caFile; }

    // 0 when Slurm accepted the job (requestId set, executionTime made the
    // local date and time it starts, or empty for at once); else a status
    // of ServerStatus.h and the reason in ServerReason.
    int SubmitJob(long& requestId, const std::vector<std::string>& commands, std::string& executionTime,
                  const std::string& jobTitle);

    // The server's or the job folder's words for the last refusal.
    const std::string& ServerReason() const { return reason_; }
    // Whether the last refusal is this object's own, made before anything
    // was sent (the engine kind, no request, the execution time, the
    // connection's address, user or token) or in writing the job's folder:
    // its reason is then not the server's.
    bool RefusedHere() const { return refusedHere_; }
    // The folder of the last accepted job.
    const std::filesystem::path& LastJobFolder() const { return folder_; }

private:
    int Refuse(int status, const std::string& reason);
    int RefuseHere(int status, const std::string& reason);
    std::size_t TasksAtMost(const SlurmRestApi& api) const;
    bool WriteCommandFiles(const std::vector<std::vector<std::string>>& tasks);

    ServerJobSetup setup_;
    std::string serverName_, partition_, engineKind_ = kEngineKind, user_, token_, caFile_;
    std::string reason_;
    bool refusedHere_ = false;
    std::filesystem::path folder_;
};

}  // namespace zandrel::remote
