#include "plugin/qt/ToolLibraryServices.h"

#include <filesystem>

#include "platform/components/ClassRegistration.h"
#include "plugin/qt/ProjectDialogWindow.h"

namespace quarnet {
namespace {

// Help installed beside the library, for when the help-file table does not
// name the help folder (the host family's own help is not entered there): an
// installation keeps it in the library's folder, a build in share/ beside lib/.
std::filesystem::path HelpBesideLibrary() {
    const std::filesystem::path library = zandrel::components::LibraryFileOf(reinterpret_cast<const void*>(&HelpBesideLibrary));
    std::error_code ec;
    if (std::filesystem::is_directory(library.parent_path() / "help", ec)) return library.parent_path() / "help";
    return library.parent_path().parent_path() / "share" / "quarnet" / "help";
}

// The engine comes with the tool, installed beside the tool library.
std::filesystem::path EngineBesideLibrary() {
    const std::filesystem::path library = zandrel::components::LibraryFileOf(reinterpret_cast<const void*>(&EngineBesideLibrary));
    return library.parent_path();
}

}  // namespace

ToolLibraryServices& ToolLibraryServices::Instance() {
    // Lives to the end of the process: a dialog may still be closing when the
    // host lets go of the tool objects.
    static ToolLibraryServices* instance = new ToolLibraryServices();
    return *instance;
}

ToolLibraryServices::ToolLibraryServices()
    : help_(registry_, HelpBesideLibrary()),
      boxes_(nullptr, [this](const std::string& file, std::int32_t context) { help_.ShowHelpTopic(file, context); }),
      engine_(EngineBesideLibrary()) {}

ToolServices ToolLibraryServices::ForTool() {
    return ToolServices{pictures_, boxes_, settings_,
                        [this]() -> std::shared_ptr<ToolDialog> { return std::make_shared<ProjectDialogWindow>(*this); }};
}

}  // namespace quarnet
