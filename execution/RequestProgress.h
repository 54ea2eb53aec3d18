#pragma once
// While one request runs, what the engine tells of its progress moves the
// progress window's bar through that request's step, from where the requests
// before it left the bar, never back. The bar shows from the engine's first
// word, for a single request too; an engine that tells nothing changes
// nothing. The engine is told of no other request. Each word from the engine
// lets the window's events through, and is answered with stop once the
// window's Cancel was pressed.

#include "platform/engine/api/VelAutomationServer.h"

namespace quarnet {

class ProgressWindow;

class RequestProgress {
public:
    // base and step are percentages of the whole run.
    RequestProgress(vel::VelAutomationServer& engine, ProgressWindow& window, double base, double step);
    ~RequestProgress();
    RequestProgress(const RequestProgress&) = delete;
    RequestProgress& operator=(const RequestProgress&) = delete;

private:
    bool Tell(double fraction);

    vel::VelAutomationServer& engine_;
    ProgressWindow& window_;
    double base_, step_;
    bool barShown_ = false;
};

}  // namespace quarnet
