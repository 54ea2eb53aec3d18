#include <signal.h>

#include <cerrno>

#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/process/PartialFolderRegistry.h"

namespace vel {
namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Removes what the process was writing, then ends it the way the signal
// would have, so that its parent sees the signal (a shell's 128 + signal).
extern "C" void OnTerminationSignal(int signal) {
    const int savedErrno = errno;
    PartialFolderRegistry::RemoveAll();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked until this handler returns; then the default action ends the process.
    ::raise(signal);
    errno = savedErrno;
}

}  // namespace

void RemovePartialOutputsOnTermination() {
    struct sigaction handler {};
    handler.sa_handler = OnTerminationSignal;
    sigemptyset(&handler.sa_mask);
    // One cleanup at a time: a second signal waits for the first one's.
    for (const int signal : kTerminationSignals) sigaddset(&handler.sa_mask, signal);
    for (const int signal : kTerminationSignals) {
        struct sigaction current {};
        // A signal the caller ignores (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &handler, nullptr);
    }
}

}  // namespace vel
