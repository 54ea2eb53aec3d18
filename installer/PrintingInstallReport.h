#pragma once
// The command line's report: each step on a line of its own, "ACTION: RESULT".

#include <ostream>

#include "installer/InstallReport.h"

namespace quarnet::installer {

class PrintingInstallReport final : public InstallReport {
public:
    explicit PrintingInstallReport(std::ostream& out) : out_(out) {}
    void StepDone(const InstallStep& step) override;
    bool AnyFailed() const { return anyFailed_; }

private:
    std::ostream& out_;
    bool anyFailed_ = false;
};

}  // namespace quarnet::installer
