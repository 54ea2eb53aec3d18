#pragma once
// What the main dialog is given to work with: the ways it reaches the user,
// the settings, and what a run needs.

#include <functional>
#include <memory>
#include <string>

namespace vel {
class VelAutomationServer;
}

namespace quarnet {

class CatalogApplication;
class DatasetBrowser;
class DatasetNameFilter;
class FileDialogService;
class FileExistsPrompt;
class ProjectionFileBuilder;
class ErrorReporter;
class MessageBoxService;
class MousePointerService;
class NumberService;
class ProgressWindow;
class RegistryAccess;
class RemoteJobSubmitter;
class RunResultReporter;
class ToolSettings;

struct DialogServices {
    MessageBoxService& boxes;
    MousePointerService& pointer;
    const ToolSettings& settings;
    const RegistryAccess& registry;
    const NumberService& numbers;
    ErrorReporter& reporter;
    ProgressWindow& progress;
    RunResultReporter& results;
    // Opens a topic of a help file; false when it cannot.
    std::function<bool(const std::string& helpFile, std::int32_t contextId)> showHelp;
    // A new engine object, for a dialog that was given none; asked when a
    // describe or a run first needs one, since making it loads the engine.
    std::function<std::shared_ptr<vel::VelAutomationServer>()> createEngine;
    // The running catalog application, told what a run changed; may be none.
    std::function<CatalogApplication*()> catalog;
    // Makes the remote submitter when a run goes to a server; may be none.
    std::function<std::unique_ptr<RemoteJobSubmitter>()> createRemote;
    // The engine that stands in when no installed one is registered.
    std::string bundledEngineFolder;
    // Input selection: a new dataset browser (made on the first browse and
    // kept while the dialog lives), the name filter for drops, the file-open
    // dialog and the projection file builder. Each may be none: its button
    // or drop then does nothing.
    std::function<std::unique_ptr<DatasetBrowser>()> createBrowser;
    DatasetNameFilter* nameFilter = nullptr;
    FileDialogService* files = nullptr;
    ProjectionFileBuilder* builder = nullptr;
    // Asks whether a batch script save appends to an existing file or
    // overwrites it; with none such a save is not made.
    FileExistsPrompt* fileExists = nullptr;
};

}  // namespace quarnet
