#include "cli/ConsoleErrorReporter.h"

#include "execution/ErrorReportText.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet::cli {

void ConsoleErrorReporter::ReportError(ReportingForm& form, int severity, int kind, const std::exception* fault) {
    if (fault != nullptr) err_ << "quarnet: " << fault->what() << '\n';
    MessageBox box;
    box.title = ResText(kWarningTitleId);
    box.text = ErrorReportText(kind, form.Caption());
    box.icon = MessageIcon::Error;
    boxes_.Show(box);
    if (severity == kReportAndClose) form.Close();
}

std::string ConsoleForm::Caption() const { return ResText(21); }

}  // namespace quarnet::cli
