/*
 * Turns fractions into ticks and prints just those not shown yet, so a fraction that repeats or
 * falls back prints nothing.
 */
#include "platform/engine/vel/TerminalProgress.h"

#include <algorithm>

namespace vel {

void TerminalProgress::Tell(double fraction) {
    const int ticks = std::clamp(static_cast<int>(fraction * kTicks), 0, kTicks);
    if (ticks <= shown_) return;
    while (shown_ < ticks) {
        ++shown_;
        // Tick 0 prints 0, tick 4 prints 10, tick 40 prints 100.
        if (shown_ % 4 == 0) {
            out_ << shown_ / 4 * 10;
        } else {
            out_ << '.';
        }
    }
    if (shown_ == kTicks) out_ << " - done.\n";
    out_.flush();
}

void TerminalProgress::End() {
    if (shown_ >= 0 && shown_ < kTicks) out_ << '\n' << std::flush;
    shown_ = -1;
}

}  // namespace vel
