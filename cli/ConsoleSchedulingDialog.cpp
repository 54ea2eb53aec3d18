#include "cli/ConsoleSchedulingDialog.h"

#include <istream>
#include <ostream>

#include "common/AsciiText.h"

namespace quarnet::cli {

void ConsoleSchedulingDialog::Show() {
    time_ = given_;
    if (!time_.empty()) return;
    if (!interactive_) {
        out_ << "quarnet: the job is not sent: Schedule Jobs is on, so it needs a start time: give --at TIME "
                "(YYYY-MM-DD HH:MM, or now+MINUTESminutes), or turn Schedule Jobs off in the Remote Processing tool\n";
        return;
    }
    out_ << "Start the job on " << connection_ << " at (YYYY-MM-DD HH:MM, or now+MINUTESminutes; empty cancels): "
         << std::flush;
    std::string line;
    if (std::getline(in_, line)) time_ = TrimBlanks(line);
}

}  // namespace quarnet::cli
