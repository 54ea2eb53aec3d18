#pragma once
// The common reporter of faults caught in the dialogs' event handlers: it puts
// the pointer back, closes the progress window, shows one of a few fixed
// messages and, for severe faults, closes the form.

#include <exception>
#include <string>

namespace quarnet {

// The form on whose behalf a fault is reported.
class ReportingForm {
public:
    virtual ~ReportingForm() = default;
    virtual std::string Caption() const = 0;
    virtual void Close() = 0;
};

// Runs an event handler; whatever it raises goes to report, with the
// exception when it is a standard one, with none otherwise.
template <typename Handler, typename Report>
void RunGuarded(Handler&& handler, Report&& report) {
    try {
        handler();
    } catch (const std::exception& e) {
        report(&e);
    } catch (...) {
        report(nullptr);
    }
}

class ErrorReporter {
public:
    enum Severity { kReportOnly = 1, kReportAndClose = 2 };
    enum Kind { kRunning = 0, kBrowsing = 1, kDragDrop = 2 };

    virtual ~ErrorReporter() = default;
    // fault is what was caught, for the reporter's log; may be null.
    virtual void ReportError(ReportingForm& form, int severity, int kind, const std::exception* fault) = 0;
};

}  // namespace quarnet
