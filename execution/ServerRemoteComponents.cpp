/*
 * Turns what one submission needs into the host family's remote objects and gives them to a
 * RemoteJobs submitter. CreateRemoteSubmitter works out the job setup once, from the registry and
 * the engine folder, and hands it with the dialog factory and the waiter to a
 * ServerRemoteComponents, which makes dialogs, jobs and converters on request. Each job gets its
 * own copy of the setup, pointing at its own stop flag, and submits through the front's waiter
 * when there is one.
 */
#include "execution/ServerRemoteComponents.h"

#include <filesystem>

#include "datasets/DatasetFiles.h"
#include "execution/RemoteJobs.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/remote/JobHistory.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/ServerStatus.h"

namespace quarnet {
namespace {

// The job object of the host family, the front waiting for its answer.
class SlurmJob final : public ServerJob {
public:
    // The setup receives the address of stop_ while job_ is being built, so stop_ must stay
    // declared above job_: it is then built before it and destroyed after it. wait is kept as a
    // reference, so the job must not outlive the ServerRemoteComponents that made it.
    SlurmJob(zandrel::remote::ServerJobSetup setup, const ServerWait& wait) : job_(Stoppable(std::move(setup))), wait_(wait) {}
    void SetServerName(const std::string& name) override {
        server_ = name;
        job_.SetServerName(name);
    }
    void SetServerInstance(const std::string& instance) override { job_.SetServerInstance(instance); }
    void SetEngineKind(const std::string& kind) override { job_.SetEngineKind(kind); }
    void SetUserLogin(const std::string& login) override { job_.SetUserLogin(login); }
    void SetUserPassword(const std::string& password) override { job_.SetUserPassword(password); }
    void SetCertificateAuthority(const std::string& caFile) override { job_.SetCertificateAuthority(caFile); }
    int SubmitJob(long& requestId, const std::vector<std::string>& commands, std::string& executionTime,
                  const std::string& jobTitle) override {
        // Stays kStopped when the waiter returns without having run submit, so a submission that
        // did not begin reads as stopped.
        int status = zandrel::remote::status::kStopped;
        const auto submit = [&] { status = job_.SubmitJob(requestId, commands, executionTime, jobTitle); };
        if (wait_) {
            // submit writes through references to this call's local status and the caller's
            // arguments, so the waiter has to finish it before returning, whatever thread it uses.
            wait_("Sending the job to the server " + server_ + "...", stop_, submit);
        } else {
            submit();
        }
        return status;
    }
    std::string ServerReason() const override { return job_.ServerReason(); }
    bool RefusedHere() const override { return job_.RefusedHere(); }

private:
    zandrel::remote::ServerJobSetup Stoppable(zandrel::remote::ServerJobSetup setup) {
        setup.stop = &stop_;
        return setup;
    }

    std::atomic<bool> stop_{false};
    zandrel::remote::SlurmServerJob job_;
    const ServerWait& wait_;
    std::string server_;
};

class SodiumConverter final : public PasswordConverter {
public:
    std::string Net2Mem(const std::string& storedPassword) override { return converter_.Net2Mem(storedPassword); }

private:
    zandrel::remote::PasswordConverter converter_;
};

// Without a scheduling dialog to ask, the schedule counts as cancelled.
class NoScheduling final : public SchedulingDialog {
public:
    void SetConnection(const std::string& connection) override { connection_ = connection; }
    std::string Connection() const override { return connection_; }
    void Show() override {}
    std::string ExecutionTime() const override { return {}; }

private:
    std::string connection_;
};

// The engine's program sits in bin/ beside the lib/ folder of its library.
std::string EngineProgramOf(const std::string& engineFolder) {
    if (engineFolder.empty()) return "vel";
    // parent_path drops the last folder: /opt/vel/lib gives /opt/vel/bin/vel.
    const std::filesystem::path program = std::filesystem::path(engineFolder).parent_path() / "bin" / "vel";
    // With ec, a path that cannot be examined counts as no program instead of raising, and the
    // bare name is used.
    std::error_code ec;
    return std::filesystem::is_regular_file(program, ec) ? program.string() : std::string("vel");
}

}  // namespace

std::unique_ptr<SchedulingDialog> ServerRemoteComponents::CreateSchedulingDialog() {
    if (scheduling_) {
        // A factory may also return null; that falls through to NoScheduling, so the caller gets a
        // dialog object either way.
        if (auto dialog = scheduling_()) return dialog;
    }
    return std::make_unique<NoScheduling>();
}

std::unique_ptr<ServerJob> ServerRemoteComponents::CreateServerJob() {
    return std::make_unique<SlurmJob>(setup_, wait_);
}

std::unique_ptr<PasswordConverter> ServerRemoteComponents::CreatePasswordConverter() {
    return std::make_unique<SodiumConverter>();
}

zandrel::remote::ServerJobSetup ServerJobSetupFor(const RegistryAccess& registry, const std::string& engineFolder) {
    const std::string installed =
        registry.ReadRegistryValue(settings::kEngineInstallKey, settings::kSourceDir, settings::kSourceDirDefault);
    // The default doubles as the mark of a missing value. An installed folder that no longer
    // exists is passed over too, and engineFolder is then used.
    const bool isInstalled = installed != settings::kSourceDirDefault && IsExistingFolder(installed);
    zandrel::remote::ServerJobSetup setup;
    setup.jobsFolder = zandrel::remote::JobsFolder(
        registry.ReadRegistryValue(settings::kShellFoldersKey, settings::kPersonal, "0"));
    setup.engineProgram = EngineProgramOf(isInstalled ? installed : engineFolder);
    return setup;
}

std::unique_ptr<RemoteJobSubmitter> CreateRemoteSubmitter(const ToolSettings& settings, const RegistryAccess& registry,
                                                          MessageBoxService& boxes, SchedulingDialogFactory scheduling,
                                                          const std::string& engineFolder, ServerWait wait) {
    return std::make_unique<RemoteJobs>(
        std::make_unique<ServerRemoteComponents>(std::move(scheduling), ServerJobSetupFor(registry, engineFolder),
                                                 std::move(wait)),
        settings, registry, boxes);
}

}  // namespace quarnet
