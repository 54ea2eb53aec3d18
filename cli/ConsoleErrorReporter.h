#pragma once
// The common error reporter for the command line: the reporter's box goes to
// the message sink, the fault itself to the error stream.

#include <ostream>

#include "ui/ErrorReporter.h"

namespace quarnet {
class MessageBoxService;
}

namespace quarnet::cli {

class ConsoleErrorReporter final : public ErrorReporter {
public:
    ConsoleErrorReporter(MessageBoxService& boxes, std::ostream& err) : boxes_(boxes), err_(err) {}
    void ReportError(ReportingForm& form, int severity, int kind, const std::exception* fault) override;

private:
    MessageBoxService& boxes_;
    std::ostream& err_;
};

// The command line's stand-in for a form: it has the tool's name and cannot close.
class ConsoleForm final : public ReportingForm {
public:
    std::string Caption() const override;
    void Close() override {}
};

}  // namespace quarnet::cli
