#pragma once
// The installer's command line:
//   quarnet-install                      the window
//   quarnet-install --install|--uninstall [--source DIR]
// Without --source the source folder is the current folder. Without a window
// each step is printed as "ACTION: RESULT".

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quarnet::installer {

class PrintingInstallReport;
class QuarnetInstaller;

enum class InstallAction { ShowWindow, Install, Uninstall };

struct InstallCommandLine {
    InstallAction action = InstallAction::ShowWindow;
    std::optional<std::filesystem::path> sourceFolder;
};

// Exit statuses without a window.
inline constexpr int kInstallDone = 0;
inline constexpr int kProductNotInstalled = 1;
inline constexpr int kInstallUsage = 2;
// Every step ran, but one of the installer's own (the help) failed.
inline constexpr int kInstallStepFailed = 3;

inline constexpr const char* kInstallUsageText =
    "usage: quarnet-install [--install | --uninstall] [--source DIR]\n";

// None on wrong usage.
std::optional<InstallCommandLine> ParseInstallCommandLine(const std::vector<std::string>& args);

// Runs an install or uninstall command line (not ShowWindow) with the
// installer, whose report is report.
int RunInstallCommand(const InstallCommandLine& commandLine, QuarnetInstaller& installer,
                      const PrintingInstallReport& report);

// The source folder a button or command works on.
std::filesystem::path SourceFolderOf(const InstallCommandLine& commandLine);

}  // namespace quarnet::installer
