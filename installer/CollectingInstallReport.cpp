/*
 * Copies failed steps in the order they arrive and joins them into one text on demand; showing
 * them does not clear the list, so a second ShowFailures repeats them.
 */
#include "installer/CollectingInstallReport.h"

#include "installer/InstallTexts.h"
#include "ui/MessageBoxService.h"

namespace quarnet::installer {

void CollectingInstallReport::StepDone(const InstallStep& step) {
    if (step.failed) failures_.push_back(step);
}

void CollectingInstallReport::ShowFailures(MessageBoxService& boxes) const {
    if (failures_.empty()) return;
    MessageBox box;
    box.title = texts::kWarningTitle;
    box.text = texts::kStepsFailed;
    for (const auto& step : failures_) box.text += kMessageLineBreak + step.action + ": " + step.result;
    boxes.Show(box);
}

}  // namespace quarnet::installer
