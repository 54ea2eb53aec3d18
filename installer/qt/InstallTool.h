#pragma once
// InstallTool: the installer's window, an instruction and two buttons.
// Install and Uninstall each do their work and close the window; a missing
// product is said in a box first. The window has no minimise or maximise box
// and opens in the middle of the screen.

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "installer/CollectingInstallReport.h"

namespace zandrel::registry {
class RegistryStore;
}

namespace quarnet {
class QtMessageBoxService;
class QtMousePointer;
}  // namespace quarnet

namespace quarnet::installer {

class ProgramLauncher;
class QuarnetInstaller;

class InstallTool final : public QWidget {
public:
    // sourceFolder answers the source folder when a button is pressed.
    InstallTool(zandrel::registry::RegistryStore& store, ProgramLauncher& launcher,
                const std::filesystem::path& registrationProgram, std::function<std::filesystem::path()> sourceFolder,
                QWidget* parent = nullptr);
    ~InstallTool() override;

private:
    void CreateControls();
    void CentreOnScreen();
    // Runs one button's work and closes the window.
    void RunAndClose(bool install);

    std::function<std::filesystem::path()> sourceFolder_;
    std::unique_ptr<QtMessageBoxService> boxes_;
    std::unique_ptr<QtMousePointer> pointer_;
    CollectingInstallReport report_;
    std::unique_ptr<QuarnetInstaller> installer_;
};

}  // namespace quarnet::installer
