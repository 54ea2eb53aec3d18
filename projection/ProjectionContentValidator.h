#pragma once
// ValidateProjectionContent: the validation pass over the text the builder is
// about to save, with the builder's own validation state.

#include <string>

#include "projection/ValidationPass.h"

namespace quarnet {

class ProjectionContentValidator {
public:
    ProjectionContentValidator(const KeywordTables& tables, ValidationState& state, MessageBoxService& boxes,
                               const NumberService& numbers);

    // True when the content passes every check; False after one warning. A
    // fault inside the pass is shown as a warning naming it, and gives False
    // so that nothing is saved.
    bool ValidateProjectionContent(const std::string& content);

private:
    ValidationPass pass_;
    MessageBoxService& boxes_;
};

}  // namespace quarnet
