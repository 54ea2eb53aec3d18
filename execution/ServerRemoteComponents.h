#pragma once
// The remote components a submission uses, made of the host family's real
// ones: the server job object on a Slurm cluster, the password converter and
// a scheduling dialog from the front that runs (a window, or the console).

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "execution/RemoteComponents.h"
#include "platform/remote/SlurmServerJob.h"

namespace quarnet {

class MessageBoxService;
class RegistryAccess;
class RemoteJobSubmitter;
class ToolSettings;

using SchedulingDialogFactory = std::function<std::unique_ptr<SchedulingDialog>()>;
// How the front waits for a server: it runs call to its end, telling what it
// waits for, and may set stop (which the call's exchanges watch) when the
// user stops waiting. Empty: the call simply runs (the console, where
// Ctrl+C ends the program).
using ServerWait =
    std::function<void(const std::string& what, std::atomic<bool>& stop, const std::function<void()>& call)>;

class ServerRemoteComponents final : public RemoteComponents {
public:
    ServerRemoteComponents(SchedulingDialogFactory scheduling, zandrel::remote::ServerJobSetup setup,
                           ServerWait wait = {})
        : scheduling_(std::move(scheduling)), setup_(std::move(setup)), wait_(std::move(wait)) {}

    std::unique_ptr<SchedulingDialog> CreateSchedulingDialog() override;
    std::unique_ptr<ServerJob> CreateServerJob() override;
    std::unique_ptr<PasswordConverter> CreatePasswordConverter() override;

private:
    SchedulingDialogFactory scheduling_;
    zandrel::remote::ServerJobSetup setup_;
    ServerWait wait_;
};

// What the jobs of this user run with: their folders beside the job history,
// the engine program of the engine in use (the installed one, else the one
// in engineFolder) on the nodes at the same path.
zandrel::remote::ServerJobSetup ServerJobSetupFor(const RegistryAccess& registry, const std::string& engineFolder);

// The remote submitter of one run.
std::unique_ptr<RemoteJobSubmitter> CreateRemoteSubmitter(const ToolSettings& settings, const RegistryAccess& registry,
                                                          MessageBoxService& boxes, SchedulingDialogFactory scheduling,
                                                          const std::string& engineFolder, ServerWait wait = {});

}  // namespace quarnet
