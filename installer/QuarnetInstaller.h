#pragma once
// Installs the tool into the product found in the settings store, or removes
// it: both libraries with the component registration program, the tool
// library with the host's categories, the help copied into the product's help
// folder and entered in the help-file table. A missing product is the one
// condition shown to the user; then nothing changes. The registration
// programs' exit codes are reported, not judged, and one that cannot start
// does not stop the others.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "installer/InstallLayout.h"

namespace zandrel::registry {
class RegistryStore;
}

namespace quarnet {
class MessageBoxService;
class MousePointerService;
}  // namespace quarnet

namespace quarnet::installer {

class InstallReport;
class ProgramLauncher;

struct InstallerServices {
    zandrel::registry::RegistryStore& store;
    ProgramLauncher& launcher;
    MessageBoxService& boxes;
    MousePointerService& pointer;
    InstallReport& report;
};

class QuarnetInstaller {
public:
    // registrationProgram: the component registration program to start.
    QuarnetInstaller(InstallerServices services, std::filesystem::path registrationProgram);

    // sourceFolder holds the two libraries and help/Quarnet. Both answer
    // false when the product is missing, after saying so.
    bool Install(const std::filesystem::path& sourceFolder);
    bool Uninstall(const std::filesystem::path& sourceFolder);

private:
    std::optional<ProductFolders> FindProduct(const char* whatNow);
    void RunRegistration(const std::filesystem::path& library, const std::vector<std::string>& switches);
    void RunCategoryProgram(const ProductFolders& product, bool binFirst, const std::filesystem::path& library,
                            const std::vector<std::string>& switches);
    void Run(const std::vector<std::string>& arguments);
    bool CopyHelpPages(const std::filesystem::path& sourceFolder, const ProductFolders& product);
    void EnterHelpFile(const ProductFolders& product, bool pagesCopied);
    void RemoveHelpPages(const ProductFolders& product);
    void RemoveHelpFile();
    void Report(const std::string& action, const std::string& result, bool failed = false);

    InstallerServices services_;
    std::filesystem::path registrationProgram_;
};

}  // namespace quarnet::installer
