/*
 * Passes messages of threads without a handler of their own to the registered captures. The first
 * use of TheRouting installs Route process-wide and remembers the handler it replaced; Join and
 * Leave then only edit the list. One mutex covers that list.
 */
#include "platform/engine/base/GdalWorkerErrors.h"

#include <cpl_error.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/engine/base/GdalErrorCapture.h"

namespace vel::GdalWorkerErrors {
namespace {

struct Routing {
    std::mutex mutex;
    std::vector<GdalErrorCapture*> captures;
    CPLErrorHandler previous = nullptr;
};

Routing& TheRouting();

void CPL_STDCALL Route(CPLErr errorClass, CPLErrorNum number, const char* message) {
    Routing& routing = TheRouting();
    {
        // Held while the captures record, so that Leave cannot return, and a capture be destroyed,
        // in the middle of a delivery.
        std::lock_guard lock(routing.mutex);
        if (errorClass != CE_Debug && !routing.captures.empty()) {
            for (GdalErrorCapture* capture : routing.captures) capture->Record(errorClass, number, message);
            return;
        }
    }
    if (routing.previous != nullptr) routing.previous(errorClass, number, message);
}

Routing& TheRouting() {
    static Routing routing;
    // Initialised once even when threads race; a Route call from another thread waits here until
    // previous is set.
    static const bool installed = [] {
        routing.previous = CPLSetErrorHandler(Route);
        return true;
    }();
    (void)installed;
    return routing;
}

}  // namespace

void Join(GdalErrorCapture& capture) {
    Routing& routing = TheRouting();
    std::lock_guard lock(routing.mutex);
    routing.captures.push_back(&capture);
}

void Leave(GdalErrorCapture& capture) {
    Routing& routing = TheRouting();
    std::lock_guard lock(routing.mutex);
    routing.captures.erase(std::remove(routing.captures.begin(), routing.captures.end(), &capture),
                           routing.captures.end());
}

}  // namespace vel::GdalWorkerErrors
