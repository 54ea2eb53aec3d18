#pragma once
// When a job is to start: empty for at once; a local date and time
// "YYYY-MM-DD HH:MM[:SS]" (or with a T between); or, as Slurm writes it,
// "now" or "now+N" with an optional unit (seconds, minutes, hours, days,
// weeks). Slurm is given the time as "now+SECONDS", so the clocks' time
// zones need not agree; the history gets the local date and time.

#include <ctime>
#include <string>

namespace zandrel::remote {

class ExecutionTime {
public:
    // A time up to this long ago is taken for now: the user chose the minute that just began.
    static constexpr std::time_t kGraceSeconds = 60;

    static ExecutionTime Parse(const std::string& text, std::time_t now);

    // 0, or status::kBadTime or status::kTimePassed.
    int Status() const { return status_; }
    bool AtOnce() const { return at_ == 0; }
    // "now+SECONDS", or empty for at once.
    std::string SlurmBeginTime(std::time_t now) const;
    // The local "YYYY-MM-DD HH:MM:SS", or empty for at once.
    std::string LocalText() const;

    static std::string LocalText(std::time_t at);

private:
    int status_ = 0;
    std::time_t at_ = 0;
};

}  // namespace zandrel::remote
