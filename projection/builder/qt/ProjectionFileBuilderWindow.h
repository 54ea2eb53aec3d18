#pragma once
// The projection file builder as the main dialog opens it: for each Build a
// new builder window with its controller and its own Save dialog, shown
// modally over the main dialog's window.

#include <cstdint>
#include <functional>
#include <string>

#include "dialog/ProjectionFileBuilder.h"

class QWidget;

namespace quarnet {

class ErrorReporter;
class MessageBoxService;
class MousePointerService;
class NumberService;
class RegistryAccess;
class ToolSettings;

struct ProjectionFileBuilderServices {
    MessageBoxService& boxes;
    // The main dialog's pointer and error reporter: the builder runs inside
    // one of its handlers.
    MousePointerService& pointer;
    const ToolSettings& settings;
    const RegistryAccess& registry;
    const NumberService& numbers;
    ErrorReporter& reporter;
    std::function<bool(const std::string& helpFile, std::int32_t contextId)> showHelp;
};

class ProjectionFileBuilderWindow final : public ProjectionFileBuilder {
public:
    // parent is the window the builder is shown over; may be none.
    ProjectionFileBuilderWindow(ProjectionFileBuilderServices services, QWidget* parent);

    std::string Build(const std::string& dataset, const KeywordTables& keywords) override;

private:
    ProjectionFileBuilderServices services_;
    QWidget* parent_;
};

}  // namespace quarnet
