// quarnet-install: installs the tool into the product, or removes it; with
// --install or --uninstall without a window (see InstallCommand.h).

#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "common/ProgramLine.h"
#include "cli/PrintingMessageBoxService.h"
#include "installer/InstallCommand.h"
#include "installer/InstallLayout.h"
#include "installer/PrintingInstallReport.h"
#include "installer/QuarnetInstaller.h"
#include "installer/SpawnedProgramLauncher.h"
#include "installer/qt/InstallTool.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "ui/MousePointerService.h"

namespace {

using namespace quarnet::installer;

// Stands in for the pointer service the installer needs when there is no window to show an
// hourglass on.
class NoMousePointer final : public quarnet::MousePointerService {
public:
    void SetHourglass() override {}
    void SetArrow() override {}
};

// The link names the running executable whatever the current folder is; when it cannot be read the
// result is an empty path.
std::filesystem::path OwnFolder() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path RegistrationProgram() {
    // getenv gives null for an unset variable, which is passed on as empty text.
    const char* path = std::getenv("PATH");
    return FindRegistrationProgram(path != nullptr ? path : "", OwnFolder());
}

int RunWithoutWindow(const InstallCommandLine& commandLine) {
    // The services are declared before the installer, so they are destroyed after it.
    zandrel::registry::SqliteRegistryStore store;
    SpawnedProgramLauncher launcher;
    quarnet::cli::PrintingMessageBoxService boxes(std::cout);
    NoMousePointer pointer;
    PrintingInstallReport report(std::cout);
    QuarnetInstaller installer({store, launcher, boxes, pointer, report}, RegistrationProgram());
    return RunInstallCommand(commandLine, installer, report);
}

int RunWindow(int argc, char** argv, const InstallCommandLine& commandLine) {
    // Qt needs the application object before the first widget is built, so this line stays above
    // the window.
    QApplication application(argc, argv);
    zandrel::registry::SqliteRegistryStore store;
    SpawnedProgramLauncher launcher;
    // The lambda holds its own copy of the command line and works out the source folder only when
    // called.
    InstallTool window(store, launcher, RegistrationProgram(), [commandLine] { return SourceFolderOf(commandLine); });
    window.show();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Answered before the window's application is made, so that they need no display.
    const quarnet::ProgramLine line("quarnet-install", kInstallUsageText);
    if (const auto answered = line.AnswerStandardOptions(args, std::cout)) return *answered;
    const auto commandLine = ParseInstallCommandLine(args);
    if (!commandLine) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const bool known = args[i] == "--install" || args[i] == "--uninstall" || args[i] == "--source";
            if (!known && args[i].rfind('-', 0) == 0) return line.UnknownOption(args[i], std::cerr);
            if (args[i] == "--source") ++i;
        }
        return line.Usage(std::cerr);
    }
    if (commandLine->action != InstallAction::ShowWindow) return RunWithoutWindow(*commandLine);
    return RunWindow(argc, argv, *commandLine);
}
