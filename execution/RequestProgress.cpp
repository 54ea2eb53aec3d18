#include "execution/RequestProgress.h"

#include <algorithm>
#include <cmath>

#include "execution/ProgressWindow.h"

namespace quarnet {

RequestProgress::RequestProgress(vel::VelAutomationServer& engine, ProgressWindow& window, double base, double step)
    : engine_(engine), window_(window), base_(base), step_(step) {
    engine_.SetProgressSink([this](double fraction) { return Tell(fraction); });
}

RequestProgress::~RequestProgress() {
    engine_.SetProgressSink({});
    window_.EndRequest();
}

bool RequestProgress::Tell(double fraction) {
    if (!barShown_) window_.SetShowProgressBar(true);
    barShown_ = true;
    window_.TellRequestProgress(std::clamp(fraction, 0.0, 1.0));
    const int percent = static_cast<int>(std::floor(base_ + std::clamp(fraction, 0.0, 1.0) * step_));
    if (percent > window_.PercentComplete()) {
        window_.SetPercentComplete(percent);
    } else {
        window_.ProcessEvents();
    }
    return !window_.CancelRequested();
}

}  // namespace quarnet
