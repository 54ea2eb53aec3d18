#pragma once
// The scheduling dialog of `quarnet run`: the execution time given with
// --at, else asked on the terminal; without either the schedule is
// cancelled, and it says how to give one. A time gone by, or one that is no
// time, is refused here, saying so (a time typed on the terminal is asked
// again). The connection stays the one selected in the Remote Processing
// tool.

#include <iosfwd>
#include <string>

#include "execution/RemoteComponents.h"

namespace quarnet::cli {

class ConsoleSchedulingDialog final : public SchedulingDialog {
public:
    // executionTime: --at's text, empty when not given; in is read only when interactive.
    ConsoleSchedulingDialog(std::string executionTime, bool interactive, std::istream& in, std::ostream& out)
        : given_(std::move(executionTime)), interactive_(interactive), in_(in), out_(out) {}

    void SetConnection(const std::string& connection) override { connection_ = connection; }
    std::string Connection() const override { return connection_; }
    void Show() override;
    std::string ExecutionTime() const override { return time_; }

private:
    // Says why when it is not a time to start at.
    bool IsStartTime(const std::string& text) const;

    std::string given_;
    bool interactive_;
    std::istream& in_;
    std::ostream& out_;
    std::string connection_, time_;
};

}  // namespace quarnet::cli
