/*
 * Checks the builder's content text by splitting it into items and running the validation pass in
 * builder mode over them, so the caller gets true or false even when the check breaks down with a
 * standard exception.
 */
#include "projection/ProjectionContentValidator.h"

#include "projection/ProjectionContentSplitter.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {
constexpr const char* kCannotCheckContent = "The projection file content could not be checked.";
}

ProjectionContentValidator::ProjectionContentValidator(const KeywordTables& tables, ValidationState& state,
                                                       MessageBoxService& boxes, const NumberService& numbers)
    : pass_(tables, state, boxes, numbers, ValidationPass::Mode::Builder), boxes_(boxes) {}

bool ProjectionContentValidator::ValidateProjectionContent(const std::string& content) {
    try {
        // Splitting is inside the try as well; a standard exception from either step is shown as a
        // warning and counts as refused content.
        return pass_.Run(SplitProjectionContent(content));
    } catch (const std::exception& fault) {
        ShowWarning(boxes_, std::string(kCannotCheckContent) + kMessageLineBreak + fault.what(),
                    kValidationWarningTitleId);
        return false;
    }
}

}  // namespace quarnet
