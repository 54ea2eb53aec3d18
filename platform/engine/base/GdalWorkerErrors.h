#pragma once
// GDAL keeps the error handler a thread pushes for that thread alone, and its
// warper reads the input and resamples in threads of its own, whose messages
// would go to GDAL's default handler, the terminal. One process-wide handler,
// installed with the first capture, hands what any thread without a handler
// of its own reports to every capture that is active, and to the handler that
// was there before when none is (and always its debug messages).
//
// The threads GDAL starts carry nothing that ties them to the request they
// work for: when two requests run at once in one process, what their workers
// report reaches both, so a fault fails the wrong one too rather than none.

namespace vel {

class GdalErrorCapture;

namespace GdalWorkerErrors {

void Join(GdalErrorCapture& capture);
void Leave(GdalErrorCapture& capture);

}  // namespace GdalWorkerErrors
}  // namespace vel
