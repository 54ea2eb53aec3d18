#include "cli/ConsoleSchedulingDialog.h"

#include <ctime>
#include <istream>
#include <ostream>

#include "common/AsciiText.h"
#include "platform/remote/ExecutionTime.h"
#include "platform/remote/ServerStatus.h"

namespace quarnet::cli {
namespace {

constexpr const char* kNotSent = "quarnet: the job is not sent: ";
constexpr const char* kTimeForms = "YYYY-MM-DD HH:MM, or now+MINUTESminutes";

}  // namespace

void ConsoleSchedulingDialog::Show() {
    time_ = given_;
    if (!time_.empty()) {
        if (!IsStartTime(time_)) time_.clear();
        return;
    }
    if (!interactive_) {
        out_ << kNotSent << "Schedule Jobs is on, so it needs a start time: give --at TIME (" << kTimeForms
             << "), or turn Schedule Jobs off in the Remote Processing tool\n";
        return;
    }
    std::string line;
    do {
        out_ << "Start the job on " << connection_ << " at (" << kTimeForms << "; empty cancels): " << std::flush;
        if (!std::getline(in_, line)) line.clear();
        line = TrimBlanks(line);
    } while (!line.empty() && !IsStartTime(line));
    time_ = line;
}

// The time is checked here, before anything goes to the server: a time
// gone by or one that is no time is this tool's refusal, said in its words.
bool ConsoleSchedulingDialog::IsStartTime(const std::string& text) const {
    const std::time_t now = std::time(nullptr);
    const int status = zandrel::remote::ExecutionTime::Parse(text, now).Status();
    if (status == zandrel::remote::status::kTimePassed) {
        out_ << kNotSent << "the start time " << text << " has already passed (it is now "
             << zandrel::remote::ExecutionTime::LocalText(now) << "): give a later one\n";
    } else if (status != zandrel::remote::status::kAccepted) {
        out_ << kNotSent << "the start time " << text << " is not a time: give " << kTimeForms << "\n";
    }
    return status == zandrel::remote::status::kAccepted;
}

}  // namespace quarnet::cli
