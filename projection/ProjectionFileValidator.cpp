#include "projection/ProjectionFileValidator.h"

#include "execution/ErrorReporter.h"
#include "projection/ProjectionFileReader.h"

namespace quarnet {

ProjectionFileValidator::ProjectionFileValidator(const KeywordTables& tables, ValidationState& state,
                                                 MessageBoxService& boxes, const NumberService& numbers,
                                                 ErrorReporter& reporter, ReportingForm& form)
    : pass_(tables, state, boxes, numbers, ValidationPass::Mode::File), reporter_(reporter), form_(form) {}

bool ProjectionFileValidator::ValidateProjectionFile(const std::string& path) {
    try {
        return pass_.Run(ReadProjectionItems(path));
    } catch (const std::exception& fault) {
        reporter_.ReportError(form_, ErrorReporter::kReportOnly, ErrorReporter::kBrowsing, &fault);
        return false;
    }
}

}  // namespace quarnet
