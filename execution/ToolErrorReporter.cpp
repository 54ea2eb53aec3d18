/*
 * Answers a failure in a dialog's event handler: it clears the waiting signs off the screen, shows
 * one error box, and only then closes the form when the severity asks for it.
 */
#include "execution/ToolErrorReporter.h"

#include "datasets/ToolSettings.h"
#include "execution/ErrorReportText.h"
#include "execution/ProgressWindow.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {

void ToolErrorReporter::ReportError(ReportingForm& form, int severity, int kind, const std::exception* /*fault*/) {
    try {
        pointer_.SetArrow();
        // Closed before the box is shown, because the progress window stays above the others and
        // blocks their input.
        if (progress_.IsVisible()) progress_.Close();
        MessageBox box;
        box.title = ResText(kWarningTitleId);
        box.text = ErrorReportText(kind, form.Caption());
        box.icon = MessageIcon::Error;
        boxes_.Show(box);
        if (severity == kReportAndClose) {
            form.Close();
            settings_.SetToolRunning(false);
        }
    } catch (...) {
        // the last stop of every handler: nothing may escape it
    }
}

}  // namespace quarnet
