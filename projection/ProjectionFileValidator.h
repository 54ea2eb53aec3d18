#pragma once
// ValidateProjectionFile: reads a projection file and runs the validation pass
// over it on behalf of its owner's form, with the owner's validation state.

#include <string>

#include "projection/ValidationPass.h"

namespace quarnet {

class ErrorReporter;
class ReportingForm;

class ProjectionFileValidator {
public:
    ProjectionFileValidator(const KeywordTables& tables, ValidationState& state, MessageBoxService& boxes,
                            const NumberService& numbers, ErrorReporter& reporter, ReportingForm& form);

    // True when the file passes every check. False after one warning (a file
    // too large to be a projection file gets one that says so), or, when the
    // file cannot be read or the pass meets a fault, after the common error
    // report. The file is never changed.
    bool ValidateProjectionFile(const std::string& path);

private:
    ValidationPass pass_;
    MessageBoxService& boxes_;
    ErrorReporter& reporter_;
    ReportingForm& form_;
};

}  // namespace quarnet
