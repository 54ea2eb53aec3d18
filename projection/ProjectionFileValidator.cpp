/*
 * Reads a projection file into items, passes them to the validation pass and turns exceptions into
 * a message and a false result. Items go straight from the reader to the pass, so nothing is
 * judged unless the whole file was read.
 */
#include "projection/ProjectionFileValidator.h"

#include "projection/ProjectionFileReader.h"
#include "projection/ProjectionFileTooLarge.h"
#include "ui/ErrorReporter.h"
#include "ui/WarningBox.h"

namespace quarnet {

ProjectionFileValidator::ProjectionFileValidator(const KeywordTables& tables, ValidationState& state,
                                                 MessageBoxService& boxes, const NumberService& numbers,
                                                 ErrorReporter& reporter, ReportingForm& form)
    : pass_(tables, state, boxes, numbers, ValidationPass::Mode::File),
      boxes_(boxes),
      reporter_(reporter),
      form_(form) {}

bool ProjectionFileValidator::ValidateProjectionFile(const std::string& path) {
    try {
        return pass_.Run(ReadProjectionItems(path));
    } catch (const ProjectionFileTooLarge& refusal) {
        // This handler must stay ahead of the general one, which would otherwise send an oversized
        // file to the error report.
        ShowWarning(boxes_, refusal.what(), kValidationWarningTitleId);
        return false;
    } catch (const std::exception& fault) {
        reporter_.ReportError(form_, ErrorReporter::kReportOnly, ErrorReporter::kBrowsing, &fault);
        return false;
    }
}

}  // namespace quarnet
