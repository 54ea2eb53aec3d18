/*
 * Turns arguments into an action with an optional source folder, runs that action and maps its
 * outcome to an exit status. Parsing is strict: a repeated option, an unknown one or a missing
 * folder rejects the whole line.
 */
#include "installer/InstallCommand.h"

#include "installer/PrintingInstallReport.h"
#include "installer/QuarnetInstaller.h"

namespace quarnet::installer {

std::optional<InstallCommandLine> ParseInstallCommandLine(const std::vector<std::string>& args) {
    InstallCommandLine commandLine;
    bool actionGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--install" || arg == "--uninstall") && !actionGiven) {
            commandLine.action = arg == "--install" ? InstallAction::Install : InstallAction::Uninstall;
            actionGiven = true;
        } else if (arg == "--source" && i + 1 < args.size() && !commandLine.sourceFolder && !args[i + 1].empty()) {
            // The extra step of i passes over the folder: in "--source /opt/q --install" the loop
            // goes on at "--install". Whatever follows --source is taken as the folder, even a
            // text that begins with dashes.
            commandLine.sourceFolder = args[++i];
        } else {
            return std::nullopt;
        }
    }
    return commandLine;
}

int RunInstallCommand(const InstallCommandLine& commandLine, QuarnetInstaller& installer,
                      const PrintingInstallReport& report) {
    const std::filesystem::path source = SourceFolderOf(commandLine);
    const bool productFound =
        commandLine.action == InstallAction::Uninstall ? installer.Uninstall(source) : installer.Install(source);
    // A missing product is answered first, since no step has run then and AnyFailed would be
    // false.
    if (!productFound) return kProductNotInstalled;
    return report.AnyFailed() ? kInstallStepFailed : kInstallDone;
}

std::filesystem::path SourceFolderOf(const InstallCommandLine& commandLine) {
    if (commandLine.sourceFolder) return *commandLine.sourceFolder;
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : current;
}

}  // namespace quarnet::installer
