#pragma once
// How far a long piece of engine work has got, and whether it is to go on:
// the sink is told a fraction from 0 to 1 that only grows, and answers false
// to stop the work, as a GDAL progress function answers FALSE to stop a
// warp. A sink that answers nothing (returns void) always lets the work go
// on. An empty sink is told nothing.

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace vel {

class ProgressSink {
public:
    ProgressSink() = default;

    template <typename Tell>
        requires(std::invocable<Tell&, double> && !std::same_as<std::remove_cvref_t<Tell>, ProgressSink>)
    ProgressSink(Tell tell) {  // NOLINT: a lambda stands for a sink
        if constexpr (std::is_void_v<std::invoke_result_t<Tell&, double>>) {
            tell_ = [tell = std::move(tell)](double fraction) mutable {
                tell(fraction);
                return true;
            };
        } else {
            tell_ = std::move(tell);
        }
    }

    explicit operator bool() const { return static_cast<bool>(tell_); }

    // Tells the fraction; false when the work is to stop.
    bool operator()(double fraction) const { return tell_(fraction); }

private:
    std::function<bool(double)> tell_;
};

}  // namespace vel
