#pragma once
// Projects a grid for real: reads it with GDAL, warps the whole grid in one
// warp into the output system, and writes the grid folder layout with our
// own writer as the rows are finished. The output is built in a hidden sibling folder and renamed into
// place only when complete, so a failed or killed run leaves no output.

#include "platform/engine/api/ProgressSink.h"
#include "platform/engine/gridwarp/GridRequest.h"

namespace vel {

class FreeSpace;
class MessageList;

class GridProjector {
public:
    // Raises EngineError saying what failed and where; on success appends the
    // message lines that say what was projected. A float output that cannot
    // fit in the free space of its folder is refused before it is begun.
    static void Project(const GridRequest& request, MessageList& out);
    static void Project(const GridRequest& request, MessageList& out, const FreeSpace& freeSpace);
    // progress is told how far the run has got, on this thread (see ProgressSink).
    static void Project(const GridRequest& request, MessageList& out, const FreeSpace& freeSpace,
                        const ProgressSink& progress);
};

}  // namespace vel
