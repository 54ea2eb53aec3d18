#pragma once
// Projects a coverage for real: reads every file of the coverage folder
// layout record by record, transforms every coordinate with PROJ, recomputes
// what depends on the coordinates (polygon boxes, bounds, AREA, PERIMETER,
// LENGTH), keeps every number, and writes the coverage with our own writer in
// the precision the engine's rules give. The output is built in a hidden
// sibling folder; it is renamed into place and its tables registered in its
// workspace's info folder at one moment, under the info folder's lock, so a
// failed or killed run leaves neither a folder nor a registered table.

#include "platform/engine/api/ProgressSink.h"
#include "platform/engine/cover/CoverPrecision.h"
#include "platform/engine/cover/CoverRequest.h"

namespace vel {

class MessageList;

class CoverProjector {
public:
    // Raises EngineError saying what failed and where; on success appends the
    // message lines that say what was projected and how. progress is told
    // how far the run has got, on this thread, ending at 1 once the coverage is in place.
    static void Project(const CoverRequest& request, const PrecisionRules& rules, MessageList& out,
                        const ProgressSink& progress = {});
};

}  // namespace vel
