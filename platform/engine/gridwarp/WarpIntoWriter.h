#pragma once
// Projects the cells of a grid into its writer: the whole output grid as one
// warp (GridWarper), whose finished rows go to the writer strip by strip, top
// first, while the warp goes on, so that no copy of the grid is held. The
// warp runs on threads of its own; the calling thread writes the strips and
// tells progress between them, from the share warped and the rows written
// (up to 0.99: the run finishes the grid after).

#include <string>

#include "platform/engine/api/ProgressSink.h"
#include "platform/engine/gridwarp/GridRequest.h"
#include "platform/engine/gridwarp/OutputGrid.h"
#include "platform/engine/gridwarp/WarpResources.h"

class GDALDataset;

namespace vel {

class GdalErrorCapture;

namespace grid {
class GridWriter;
}

struct WarpJob {
    GDALDataset& source;
    const std::string& sourceWkt;
    const OutputGrid& output;
    Resampling resampling;
    WarpResources resources;
};

// Rows of a strip, and how many rows of finished strips wait for the writer
// at most.
inline constexpr int kStripRows = 64;
inline constexpr int kQueuedRows = 1024;

// Raises EngineError when the input cannot be read in full (with GDAL's
// reason, as soon as it is seen) or the warp fails; what the writer raises
// ends the warp and is raised again.
void WarpIntoWriter(const WarpJob& job, grid::GridWriter& writer, GdalErrorCapture& errors,
                    const ProgressSink& progress);

}  // namespace vel
