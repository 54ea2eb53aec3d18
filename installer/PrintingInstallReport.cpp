/*
 * Flushes each line at once; one failed step keeps AnyFailed true from then on.
 */
#include "installer/PrintingInstallReport.h"

namespace quarnet::installer {

void PrintingInstallReport::StepDone(const InstallStep& step) {
    out_ << step.action << ": " << step.result << '\n' << std::flush;
    anyFailed_ = anyFailed_ || step.failed;
}

}  // namespace quarnet::installer
