#pragma once
// What the projection file builder is given to work with: the ways it
// reaches the user, the tool's settings and the error report of the main
// dialog.

#include <cstdint>
#include <functional>
#include <string>

namespace quarnet {

class ErrorReporter;
class FileDialogService;
class MessageBoxService;
class MousePointerService;
class NumberService;
class ToolSettings;

struct PrjBuilderServices {
    MessageBoxService& boxes;
    MousePointerService& pointer;
    const ToolSettings& settings;
    const NumberService& numbers;
    ErrorReporter& reporter;
    // The Save dialog.
    FileDialogService& files;
    // Opens a topic of a help file; false when it cannot.
    std::function<bool(const std::string& helpFile, std::int32_t contextId)> showHelp;
    // Writes the saved file, which must be new; raises when it cannot. None
    // writes with WriteNewTextFile.
    std::function<void(const std::string& path, const std::string& bytes)> writeNewFile;
};

}  // namespace quarnet
