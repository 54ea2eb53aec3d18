#pragma once
// Projects a grid for real: reads it with GDAL, warps it band of rows by band
// of rows into the output system, and writes the grid folder layout with our
// own writer. The output is built in a hidden sibling folder and renamed into
// place only when complete, so a failed or killed run leaves no output.

#include "platform/engine/GridRequest.h"

namespace vel {

class FreeSpace;
class MessageList;

class GridProjector {
public:
    // Cells warped and written at a time: the working memory of a run is a
    // few such bands, whatever the size of the grid.
    static constexpr long kBandCells = 8L << 20;
    static constexpr int kMinimumBandRows = 64;

    // Raises EngineError saying what failed and where; on success appends the
    // message lines that say what was projected. A float output that cannot
    // fit in the free space of its folder is refused before it is begun.
    static void Project(const GridRequest& request, MessageList& out);
    static void Project(const GridRequest& request, MessageList& out, const FreeSpace& freeSpace);
};

}  // namespace vel
