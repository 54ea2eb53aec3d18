#pragma once
// Holds back the termination signals (SIGTERM, SIGINT, SIGHUP) of the
// calling thread while it lives, for a step that must happen whole: an
// output renamed into place together with the registration of its tables.
// A signal that comes meanwhile is delivered when the deferral ends.

#include <signal.h>

namespace vel::files {

class SignalDeferral {
public:
    SignalDeferral();
    ~SignalDeferral();
    SignalDeferral(const SignalDeferral&) = delete;
    SignalDeferral& operator=(const SignalDeferral&) = delete;

private:
    sigset_t previous_;
};

}  // namespace vel::files
