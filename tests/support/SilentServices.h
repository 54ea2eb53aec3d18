#pragma once
// Services that show nothing, for benchmarks and fuzzing: every box is
// answered with OK, every fault report is dropped.

#include <string>

#include "ui/ErrorReporter.h"
#include "ui/MessageBoxService.h"

namespace quarnet::testing {

class SilentMessageBoxService final : public MessageBoxService {
public:
    MessageAnswer Show(const MessageBox&) override { return MessageAnswer::Ok; }
};

class SilentErrorReporter final : public ErrorReporter {
public:
    void ReportError(ReportingForm&, int, int, const std::exception*) override {}
};

class SilentForm final : public ReportingForm {
public:
    std::string Caption() const override { return "Quarnet"; }
    void Close() override {}
};

}  // namespace quarnet::testing
