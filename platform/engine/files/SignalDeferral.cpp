/*
 * Blocks three signals on construction and puts the thread's former mask back on destruction, so
 * nested deferrals unblock only when the outermost ends.
 */
#include "platform/engine/files/SignalDeferral.h"

#include <pthread.h>

#include <initializer_list>

namespace vel::files {

SignalDeferral::SignalDeferral() {
    sigset_t deferred;
    sigemptyset(&deferred);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&deferred, signal);
    pthread_sigmask(SIG_BLOCK, &deferred, &previous_);
}

SignalDeferral::~SignalDeferral() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vel::files
