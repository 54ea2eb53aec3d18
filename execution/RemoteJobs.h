#pragma once
// The tool's side of remote processing: the job's command list, its drive
// paths in their network form, the submission and the job history file.
// The stored password only ever goes to the job object: it is never written,
// logged, shown or put into a message, a command line or the history.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "execution/RemoteJobSubmitter.h"

namespace quarnet {

class MessageBoxService;
class RegistryAccess;
class RemoteComponents;
class ServerJob;
class ToolSettings;

class RemoteJobs final : public RemoteJobSubmitter {
public:
    RemoteJobs(RemoteComponents& components, const ToolSettings& settings, const RegistryAccess& registry,
               MessageBoxService& boxes)
        : components_(components), settings_(settings), registry_(registry), boxes_(boxes) {}
    // The same, owning its components.
    RemoteJobs(std::unique_ptr<RemoteComponents> components, const ToolSettings& settings,
               const RegistryAccess& registry, MessageBoxService& boxes);
    ~RemoteJobs() override;

    int SubmitRemoteJob(const std::string& commandName, vel::VelAutomationServer& engine,
                        const std::vector<std::string>& requests, const std::string& title,
                        const std::vector<std::string>& lockList, long& requestId) override;

    bool ConnectToServer(const std::string& connection, ServerJob& job);
    // Rewrites every drive path; false (and the list dropped) when a drive has no network form.
    bool ConvertPathsToUnc(vel::VelAutomationServer& engine, std::vector<std::string>& commands);
    // The server's reason, when it gave one, follows the message pair.
    void ShowServerError(int status, const std::string& reason = "", bool refusedHere = false);
    void RecordScheduledJob(long requestId, const std::string& title, const std::string& connection,
                            const std::string& executionTime);

    // The job history file: DorvixJobs.zdr in the user's documents folder.
    std::filesystem::path HistoryFile() const;

private:
    std::unique_ptr<RemoteComponents> ownedComponents_;
    RemoteComponents& components_;
    const ToolSettings& settings_;
    const RegistryAccess& registry_;
    MessageBoxService& boxes_;
};

}  // namespace quarnet
