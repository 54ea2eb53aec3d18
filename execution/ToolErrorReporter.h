#pragma once
// The common error reporter of the dialogs' event handlers.

#include "ui/ErrorReporter.h"

namespace quarnet {

class MessageBoxService;
class MousePointerService;
class ProgressWindow;
class ToolSettings;

class ToolErrorReporter final : public ErrorReporter {
public:
    ToolErrorReporter(MessageBoxService& boxes, MousePointerService& pointer, ProgressWindow& progress,
                      const ToolSettings& settings)
        : boxes_(boxes), pointer_(pointer), progress_(progress), settings_(settings) {}

    // Arrow pointer, progress window closed, one error box; severity 2 also
    // closes the form and clears the tool's running flag. Raises nothing.
    void ReportError(ReportingForm& form, int severity, int kind, const std::exception* fault) override;

private:
    MessageBoxService& boxes_;
    MousePointerService& pointer_;
    ProgressWindow& progress_;
    const ToolSettings& settings_;
};

}  // namespace quarnet
