#pragma once
// How far a long piece of engine work has got: a fraction from 0 to 1 that
// only grows. An empty sink is told nothing.

#include <functional>

namespace vel {

using ProgressSink = std::function<void(double fraction)>;

}  // namespace vel
