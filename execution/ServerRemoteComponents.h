#pragma once
// The remote components a submission uses, made of the host family's real
// ones: the server job object on a Slurm cluster, the password converter and
// a scheduling dialog from the front that runs (a window, or the console).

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

class ServerRemoteComponents final : public RemoteComponents {
public:
    ServerRemoteComponents(SchedulingDialogFactory scheduling, zandrel::remote::ServerJobSetup setup)
        : scheduling_(std::move(scheduling)), setup_(std::move(setup)) {}

    std::unique_ptr<SchedulingDialog> CreateSchedulingDialog() override;
    std::unique_ptr<ServerJob> CreateServerJob() override;
    std::unique_ptr<PasswordConverter> CreatePasswordConverter() override;

private:
    SchedulingDialogFactory scheduling_;
    zandrel::remote::ServerJobSetup setup_;
};

// What the jobs of this user run with: their folders beside the job history,
// the engine program of the engine in use (the installed one, else the one
// in engineFolder) on the nodes at the same path.
zandrel::remote::ServerJobSetup ServerJobSetupFor(const RegistryAccess& registry, const std::string& engineFolder);

// The remote submitter of one run.
std::unique_ptr<RemoteJobSubmitter> CreateRemoteSubmitter(const ToolSettings& settings, const RegistryAccess& registry,
                                                          MessageBoxService& boxes, SchedulingDialogFactory scheduling,
                                                          const std::string& engineFolder);

}  // namespace quarnet
