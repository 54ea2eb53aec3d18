#pragma once
// The window's report: it keeps the steps of the installer's own that
// failed and shows them in one box once the button's work is done, so that a
// user who has no terminal still learns of them.

#include <vector>

#include "installer/InstallReport.h"

namespace quarnet {
class MessageBoxService;
}

namespace quarnet::installer {

class CollectingInstallReport final : public InstallReport {
public:
    void StepDone(const InstallStep& step) override;
    // One warning box listing the failed steps; none when every step went.
    void ShowFailures(MessageBoxService& boxes) const;
    const std::vector<InstallStep>& Failures() const { return failures_; }

private:
    std::vector<InstallStep> failures_;
};

}  // namespace quarnet::installer
