/*
 * Keeps the user's server connections and choices, and lists and cancels jobs on those servers.
 * Each change follows the same path: Reload takes what is stored, the new values are checked,
 * settings_ is altered, and Commit saves it, hands it to the hosts and reads it back. The job
 * methods use settings_ as last loaded together with the history file in the personal folder.
 * CancelJob is EndpointOfJob followed by CancelJobAt, which can also be called apart.
 */
#include "platform/remote/RemoteProcessing.h"

#include <algorithm>

#include "common/AsciiText.h"
#include "platform/registry/RegistryStore.h"
#include "platform/remote/CertificateFile.h"
#include "platform/remote/JobFolder.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteError.h"
#include "platform/remote/ServerStatus.h"
#include "platform/remote/SlurmRestApi.h"

namespace zandrel::remote {
namespace {

std::string RefusalOfText(const char* field, const std::string& text) {
    if (quarnet::HasControlCharacter(text)) return std::string("the ") + field + " holds a control character";
    return {};
}

// A connection without a file of its own trusts the system's authorities.
std::string RefusalOfConnectionCertificates(const std::string& file) {
    if (file.empty()) return {};
    // Looked at first, so that a name with control characters is refused before it is used as a
    // path.
    if (const std::string refusal = RefusalOfText("certificate file", file); !refusal.empty()) return refusal;
    return RefusalOfCertificateFile(file);
}

// The checks return their refusal as text, empty when there is none; this turns a refusal into the
// error the caller sees.
void Check(const std::string& refusal) {
    if (!refusal.empty()) throw RemoteError(refusal);
}

}  // namespace

// The store, the converter and the HTTP client are held by reference and must outlive this object.
RemoteProcessing::RemoteProcessing(registry::RegistryStore& store, const PasswordConverter& converter,
                                   const HttpClient& http, std::string extraInstanceKey)
    : store_(store), converter_(converter), http_(http), extraInstanceKey_(std::move(extraInstanceKey)),
      settings_(RemoteSettings::Load(store)) {}

void RemoteProcessing::Reload() { settings_ = RemoteSettings::Load(store_); }

// Every check, and the protecting of the token, comes before settings_ is altered, so a refused
// connection changes nothing in memory or in the store. The connection is taken by value because
// its password and perhaps its name are filled in here.
void RemoteProcessing::AddConnection(ServerConnection connection, const std::string& token) {
    Reload();
    Check(RemoteSettings::RefusalOfName(connection.name));
    if (!SlurmRestApi::IsServerAddress(connection.serverName)) {
        // The address has not been checked for control characters at this point, so they are made
        // visible in the message.
        throw RemoteError("the server name " + quarnet::ShowControlCharacters(connection.serverName) +
                          " is not an http:// or https:// address");
    }
    Check(RefusalOfText("partition", connection.serverInstance));
    Check(RefusalOfText("user login", connection.userLogin));
    Check(RefusalOfConnectionCertificates(connection.caFile));
    if (quarnet::IsBlank(connection.userLogin)) throw RemoteError("the connection needs a user login");
    // An empty token passes this test; whether it is allowed depends on the connection being
    // known, which is settled below. The message leaves the token out.
    if (token.find_first_of(" \t\r\n") != std::string::npos || quarnet::HasControlCharacter(token)) {
        throw RemoteError("the token holds blanks or control characters");
    }
    auto& connections = settings_.connections;
    const auto existing = std::find_if(connections.begin(), connections.end(), [&](const ServerConnection& c) {
        return quarnet::EqualsIgnoreCase(c.name, connection.name);
    });
    const bool known = existing != connections.end();
    if (token.empty() && !known) throw RemoteError("the connection " + connection.name + " needs a token");
    // The stored password is already in protected form and is copied as it is; only a new token
    // goes through Protect.
    connection.password = token.empty() ? existing->password : converter_.Protect(token);
    if (known) {
        // Names match without regard to case, and the first spelling stays: changing "cluster"
        // when "Cluster" is stored keeps "Cluster", so the selected server's name still fits.
        connection.name = existing->name;
        *existing = connection;
    } else {
        connections.push_back(connection);
    }
    // This also fills the gap RemoveConnection leaves when it removes the selected connection.
    if (settings_.selectedServer.empty()) settings_.selectedServer = connection.name;
    Commit();
}

void RemoteProcessing::RemoveConnection(const std::string& name) {
    Reload();
    // A copy, not a reference: remove_if moves the elements while it compares, and a reference
    // into the list could come to hold another connection's name.
    const std::string removed = Existing(name).name;
    auto& connections = settings_.connections;
    connections.erase(std::remove_if(connections.begin(), connections.end(),
                                     [&](const ServerConnection& c) { return c.name == removed; }),
                      connections.end());
    if (quarnet::EqualsIgnoreCase(settings_.selectedServer, removed)) settings_.selectedServer.clear();
    Commit();
}

// A choice that changes nothing writes nothing.
void RemoteProcessing::SelectServer(const std::string& name) {
    Reload();
    // Takes the stored spelling rather than the caller's, so that the comparison and the saved
    // value use the same form.
    const std::string& selected = Existing(name).name;
    if (settings_.selectedServer == selected) return;
    settings_.selectedServer = selected;
    Commit();
}

void RemoteProcessing::SetScheduleJobs(bool schedule) {
    // Without this the comparison would be with an older copy, and a change made by another front
    // could be missed or overwritten.
    Reload();
    if (settings_.scheduleJobs == schedule) return;
    settings_.scheduleJobs = schedule;
    Commit();
}

void RemoteProcessing::SetProcessRemotely(bool remote) {
    Reload();
    if (settings_.processRemotely == remote) return;
    settings_.processRemotely = remote;
    Commit();
}

// Read back, so that the connections keep the store's order.
void RemoteProcessing::Commit() {
    settings_.Save(store_);
    settings_.ApplyToRunningHosts(store_);
    // The extra instance is updated only if its key is already there, and only after the settings
    // have been saved.
    if (!extraInstanceKey_.empty() && store_.KeyExists(extraInstanceKey_)) settings_.ApplyTo(store_, extraInstanceKey_);
    Reload();
}

const ServerConnection& RemoteProcessing::Existing(const std::string& name) const {
    const ServerConnection* connection = settings_.Find(name);
    if (connection == nullptr) throw RemoteError("there is no server connection " + quarnet::ShowControlCharacters(name));
    return *connection;
}

SlurmEndpoint RemoteProcessing::EndpointOf(const ServerConnection& connection) const {
    // The token is turned back from its stored form here. Net2Mem gives an empty one for a text
    // this user's key did not protect, so an endpoint can come without a token.
    return {connection.serverName, connection.userLogin, converter_.Net2Mem(connection.password), connection.caFile};
}

std::filesystem::path RemoteProcessing::HistoryFile() const { return JobHistoryFile(PersonalFolderValue(store_)); }

// The qualifier is needed because the member of the same name hides the free function.
std::filesystem::path RemoteProcessing::JobsFolder() const { return remote::JobsFolder(PersonalFolderValue(store_)); }

std::vector<JobRow> RemoteProcessing::Jobs() const {
    const JobStateQuery query(JobSources(), http_);
    std::vector<JobRow> rows = query.Rows();
    // Returns only when every marked row is settled, so the caller waits for the servers.
    query.Ask(rows);
    return rows;
}

JobListSources RemoteProcessing::JobSources() const {
    JobListSources sources{HistoryFile(), JobsFolder(), settings_, {}};
    // Keeps the order of the connections, since JobStateQuery finds an endpoint by its
    // connection's position. The tokens are converted here, so the query needs no converter.
    for (const auto& connection : settings_.connections) sources.endpoints.push_back(EndpointOf(connection));
    return sources;
}

int RemoteProcessing::CancelJob(long requestId, std::string& reason) const {
    return CancelJobAt(EndpointOfJob(requestId), requestId, http_, reason);
}

SlurmEndpoint RemoteProcessing::EndpointOfJob(long requestId) const {
    const auto records = ReadJobHistory(HistoryFile());
    // Searches from the end, so that the latest record wins if a job ID occurs more than once.
    const auto record = std::find_if(records.rbegin(), records.rend(),
                                     [&](const HistoryRecord& r) { return r.requestId == requestId; });
    if (record == records.rend()) {
        throw RemoteError("job " + std::to_string(requestId) + " is not in the job history " + HistoryFile().string());
    }
    // Raises RemoteError too when the job's connection has since been removed.
    return EndpointOf(Existing(record->connection));
}

int RemoteProcessing::CancelJobAt(const SlurmEndpoint& server, long requestId, const HttpClient& http,
                                  std::string& reason) {
    const SlurmRestApi api(server, http);
    // A state that cannot be had is left to the cancellation to report.
    if (const SlurmAnswer job = api.Job(requestId); job.status == status::kAccepted) {
        const JobState state = JobStateOf(job.body);
        // An answer that lists no job gives an empty state, which does not count as ended, so the
        // cancellation is still sent.
        if (HasEnded(state)) {
            reason = "job " + std::to_string(requestId) + " had already ended (" + state.state + ")";
            return status::kJobEnded;
        }
    }
    // The job may end between the two requests; the result is then whatever the server answers
    // here.
    const SlurmAnswer answer = api.Cancel(requestId);
    reason = answer.reason;
    return answer.status;
}

}  // namespace zandrel::remote
