#include "execution/RemoteJobs.h"

#include <fstream>

#include "common/LocalTimeText.h"
#include "datasets/ToolSettings.h"
#include "execution/DataLocks.h"
#include "execution/PrecisionCommand.h"
#include "execution/RemoteComponents.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/remote/JobHistory.h"
#include "platform/remote/ServerMessages.h"
#include "platform/remote/ServerStatus.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr int kAccepted = 0;
constexpr int kRefused = 2;
constexpr const char* kNotSet = "-99";

}  // namespace

// components_ refers to what ownedComponents_ holds, so the pointer must not be null and has to be
// declared first in the class.
RemoteJobs::RemoteJobs(std::unique_ptr<RemoteComponents> components, const ToolSettings& settings,
                       const RegistryAccess& registry, MessageBoxService& boxes)
    : ownedComponents_(std::move(components)), components_(*ownedComponents_), settings_(settings),
      registry_(registry), boxes_(boxes) {}

// Defined here, where RemoteComponents is a complete type, as unique_ptr needs for deleting it.
RemoteJobs::~RemoteJobs() = default;

int RemoteJobs::SubmitRemoteJob(const std::string& commandName, vel::VelAutomationServer& engine,
                                const std::vector<std::string>& requests, const std::string& title,
                                const std::vector<std::string>& lockList, long& requestId) {
    std::vector<std::string> commands{BuildPrecisionCommand(settings_)};
    for (const auto& request : requests) commands.push_back(commandName + " " + request);
    if (!lockList.empty()) AddLockCommands(commands, lockList);
    if (!ConvertPathsToUnc(engine, commands)) return kRefused;

    std::string server = settings_.Read(settings::kRemoteSection, settings::kSelectedServer, kNotSet);
    if (server == kNotSet) {
        ShowWarning(boxes_, std::string("Error locating the selected Geoprocessing server connection information.") +
                                kMessageLineBreak + "Select a server from the Remote Processing dialog and try again.");
        return kRefused;
    }
    std::string executionTime;
    if (settings_.Read(settings::kRemoteSection, settings::kScheduleJobs, "1") == "1") {
        auto scheduling = components_.CreateSchedulingDialog();
        scheduling->SetConnection(server);
        scheduling->Show();
        executionTime = scheduling->ExecutionTime();
        server = scheduling->Connection();
        if (executionTime.empty()) return kRefused;
    }
    auto job = components_.CreateServerJob();
    ConnectToServer(server, *job);
    const int status = job->SubmitJob(requestId, commands, executionTime, "Zandrel Job - " + title);
    if (status != 0) {
        ShowServerError(status, job->ServerReason(), job->RefusedHere());
        return kRefused;
    }
    RecordScheduledJob(requestId, title.empty() ? commandName : title, server, executionTime);
    return kAccepted;
}

bool RemoteJobs::ConnectToServer(const std::string& connection, ServerJob& job) {
    const std::string section = settings::kRemoteConnectionSectionPrefix + connection;
    const std::string name = settings_.Read(section, settings::kServerName, kNotSet);
    const std::string instance = settings_.Read(section, settings::kServerInstance, kNotSet);
    const std::string login = settings_.Read(section, settings::kUserLogin, kNotSet);
    // Without a server name the job is left untouched.
    if (name == kNotSet) return false;
    job.SetServerName(name);
    job.SetServerInstance(instance);
    job.SetEngineKind("VEL");
    job.SetUserLogin(login);
    job.SetUserPassword(
        components_.CreatePasswordConverter()->Net2Mem(settings_.Read(section, settings::kPassword, kNotSet)));
    // Beyond the four values: a cluster whose certificate authority is its own.
    job.SetCertificateAuthority(settings_.Read(section, settings::kCertificateFile, ""));
    return true;
}

// Works on copies and replaces commands only when every line is converted; on failure the list is
// emptied, so no half-converted job remains.
bool RemoteJobs::ConvertPathsToUnc(vel::VelAutomationServer& engine, std::vector<std::string>& commands) {
    std::vector<std::string> rewritten;
    for (std::string line : commands) {
        // Each pass replaces one drive and searches again from the start. In "grid C:\data" the
        // colon is at 6, so drive is "C:\"; if the engine answers "\\srv\c\", the line becomes
        // "grid \\srv\c\data".
        for (std::size_t at = line.find(":\\"); at != std::string::npos && at > 0; at = line.find(":\\")) {
            const std::string drive = line.substr(at - 1, 3);
            engine.Command(nullptr, "&s .uncpath [show convertdrive2unc " + drive + "]");
            const std::string network = engine.GetVariable(".uncpath");
            // An answer that still holds a drive path means the drive has no network name;
            // accepting it would also keep the loop finding the same pattern.
            if (network.find(":\\") != std::string::npos || network.empty()) {
                MessageBox box;
                box.title = ResText(kWarningTitleId);
                box.text = std::string("Unable to send request to server.") + kMessageLineBreak +
                           "Make sure that your local drive is shared.";
                boxes_.Show(box);
                commands.clear();
                return false;
            }
            line = line.substr(0, at - 1) + network + line.substr(at + 2);
        }
        rewritten.push_back(line);
    }
    commands = std::move(rewritten);
    return true;
}

namespace {

// Where no answer came (nothing listening, no such address, a silence, a
// broken exchange, a refused secure connection), the reason is the
// client's account of it, not words of the server's.
bool NoAnswerCame(int status) {
    namespace status_ = zandrel::remote::status;
    return status == status_::kNotRunning || status == status_::kNotSent || status == status_::kNotFound ||
           status == status_::kNoAnswer || status == status_::kConnectionRefused || status == status_::kStopped;
}

}  // namespace

// A refusal the job object made itself, before anything was sent, is told
// as its own: neither a server error nor the server's words.
void RemoteJobs::ShowServerError(int status, const std::string& reason, bool refusedHere) {
    const auto [first, second] = zandrel::remote::ServerErrorText(status);
    MessageBox box;
    const bool ownDoing = refusedHere || status == zandrel::remote::status::kStopped;
    box.title = ownDoing ? "Remote processing" : "Geoprocessing server error";
    box.text = first + kMessageLineBreak + second;
    const bool serversWords = !refusedHere && !NoAnswerCame(status);
    // The user stopped the wait themselves: the client's account of it adds nothing.
    if (!reason.empty() && status != zandrel::remote::status::kStopped) box.text += std::string(kMessageLineBreak) + (serversWords ? "The server says: " : "") + reason;
    boxes_.Show(box);
}

std::filesystem::path RemoteJobs::HistoryFile() const {
    return zandrel::remote::JobHistoryFile(
        registry_.ReadRegistryValue(settings::kShellFoldersKey, settings::kPersonal, "0"));
}

void RemoteJobs::RecordScheduledJob(long requestId, const std::string& title, const std::string& connection,
                                    const std::string& executionTime) {
    const auto file = HistoryFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream history(file, std::ios::app | std::ios::binary);
    history << requestId << ',' << title << ',' << (executionTime.empty() ? LocalTimeText() : executionTime)
            << ",Scheduled," << connection << "\r\n";
}

}  // namespace quarnet
