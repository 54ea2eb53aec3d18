#pragma once
// Work counted in units of its own (the bytes of a coverage's files read),
// told to a progress sink as the share of the whole that is done, scaled to
// the part of the run the work takes, whenever it has grown by a thousandth:
// often enough for a bar, seldom enough to cost nothing.

#include <algorithm>
#include <utility>

#include "platform/engine/api/ProgressSink.h"

namespace vel {

class WorkProgress {
public:
    WorkProgress() = default;
    // total: the units of the whole work; share: the part of the run it
    // takes, from 0. Tells 0 at once.
    WorkProgress(ProgressSink sink, double total, double share)
        : sink_(std::move(sink)), total_(total), share_(share) {
        Tell(0);
    }

    void Add(double done) {
        if (!sink_) return;
        done_ += done;
        const double fraction = total_ > 0 ? share_ * std::min(1.0, done_ / total_) : 0;
        if (fraction >= told_ + kStep) Tell(fraction);
    }

private:
    static constexpr double kStep = 0.001;

    // The engine object stops the work from inside the sink; its answer is not needed here.
    void Tell(double fraction) {
        if (!sink_) return;
        told_ = fraction;
        (void)sink_(fraction);
    }

    ProgressSink sink_;
    double total_ = 0;
    double share_ = 0;
    double done_ = 0;
    double told_ = -1;
};

}  // namespace vel
