#include "execution/RemoteJobs.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>

#include "common/ResourceLibrary.h"
#include "datasets/RegistryAccess.h"
#include "datasets/SettingNames.h"
#include "datasets/ToolSettings.h"
#include "execution/DataLocks.h"
#include "execution/PrecisionCommand.h"
#include "execution/RemoteComponents.h"
#include "platform/engine/VelAutomationServer.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr int kAccepted = 0;
constexpr int kRefused = 2;
constexpr const char* kNotSet = "-99";

// The server's errors, one message pair per status, as the remote components word them.
const std::map<int, std::pair<const char*, const char*>>& ServerErrors() {
    static const std::map<int, std::pair<const char*, const char*>> errors = {
        {-1102, {"The server's job queue is full.", "Try again when some of your jobs have finished."}},
        {-1100, {"The server could not start the job.", "Check the server's engine installation."}},
        {-231, {"The execution time is in the past.", "Choose a later time in the scheduling dialog."}},
        {-230, {"The execution time is not valid.", "Choose a time in the scheduling dialog."}},
        {-140, {"The job holds no commands.", "Add at least one request and try again."}},
        {-102, {"The user login was refused by the server.", "Check the login of the server connection."}},
        {-101, {"The password was refused by the server.", "Enter the password of the server connection again."}},
        {-100, {"The server refused the connection.", "Check the server name and instance of the connection."}},
        {-65, {"The server did not answer in time.", ""}},
        {-15, {"The server instance was not found.", "Check the server instance of the connection."}},
        {-13, {"The server was not found on the network.", "Check the server name and the network."}},
        {-12, {"The job could not be sent to the server.", "Check the network connection and try again."}},
        {-10, {"The server is not running.", "Ask the server's administrator to start it."}},
        {-9, {"The server does not accept jobs from this workstation.", "Ask the server's administrator for access."}},
    };
    return errors;
}

std::string CurrentTime() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    return text;
}

// The user's documents folder as the desktop names it, else ~/Documents.
std::filesystem::path UserDocumentsFolder() {
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents == '/') return documents;
    const char* home = std::getenv("HOME");
    const std::filesystem::path homeDir = home ? home : "/tmp";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs((config && *config ? std::filesystem::path(config) : homeDir / ".config") / "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = homeDir.string() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return homeDir / "Documents";
}

}  // namespace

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
        ShowServerError(status);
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
    if (name == kNotSet) return false;
    job.SetServerName(name);
    job.SetServerInstance(instance);
    job.SetEngineKind("VEL");
    job.SetUserLogin(login);
    job.SetUserPassword(
        components_.CreatePasswordConverter()->Net2Mem(settings_.Read(section, settings::kPassword, kNotSet)));
    return true;
}

bool RemoteJobs::ConvertPathsToUnc(vel::VelAutomationServer& engine, std::vector<std::string>& commands) {
    std::vector<std::string> rewritten;
    for (std::string line : commands) {
        for (std::size_t at = line.find(":\\"); at != std::string::npos && at > 0; at = line.find(":\\")) {
            const std::string drive = line.substr(at - 1, 3);
            engine.Command(nullptr, "&s .uncpath [show convertdrive2unc " + drive + "]");
            const std::string network = engine.GetVariable(".uncpath");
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

void RemoteJobs::ShowServerError(int status) {
    const auto& errors = ServerErrors();
    const auto found = errors.find(status);
    const auto [first, second] = found != errors.end()
                                     ? found->second
                                     : std::pair<const char*, const char*>{"The geoprocessing server refused the job.", ""};
    MessageBox box;
    box.title = "Geoprocessing server error";
    box.text = std::string(first) + kMessageLineBreak + second;
    boxes_.Show(box);
}

std::filesystem::path RemoteJobs::HistoryFile() const {
    const std::string personal = registry_.ReadRegistryValue(settings::kShellFoldersKey, settings::kPersonal, "0");
    // Without the desktop's value the user's real documents folder stands in.
    const std::filesystem::path folder = personal != "0" && !personal.empty() ? std::filesystem::path(personal)
                                                                              : UserDocumentsFolder();
    return folder / "DorvixJobs.zdr";
}

void RemoteJobs::RecordScheduledJob(long requestId, const std::string& title, const std::string& connection,
                                    const std::string& executionTime) {
    const auto file = HistoryFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream history(file, std::ios::app | std::ios::binary);
    history << requestId << ',' << title << ',' << (executionTime.empty() ? CurrentTime() : executionTime)
            << ",Scheduled," << connection << "\r\n";
}

}  // namespace quarnet
