#pragma once
// The chunks GDAL cuts a warp into, found before any is warped: GDAL's own
// planning run on datasets of the warp's shape that hold no cells, every
// chunk noted and none resampled. Its options are the warp's with the masks
// GDAL would build from no-data values left out, but counted in the working
// memory as GDAL counts them, so that GDAL cuts the same chunks (same
// windows, same margins) without reading or masking a cell. The chunks can
// then be warped in any order, several at a time, each one exactly as GDAL
// would warp it.

#include <gdalwarper.h>

#include <vector>

namespace vel {

struct WarpChunk {
    int left = 0, top = 0, width = 0, height = 0;                      // in the destination
    int sourceLeft = 0, sourceTop = 0, sourceWidth = 0, sourceHeight = 0;  // its source window
    double sourceExtraX = 0, sourceExtraY = 0;                         // the margin within it

    bool operator==(const WarpChunk&) const = default;
};

// The chunks of the warp with these options over the whole destination, in
// GDAL's order; empty when GDAL would not plan it.
std::vector<WarpChunk> PlanWarpChunks(const GDALWarpOptions& options);

// Frees and clears the options' no-data values, which make GDAL build the
// masks of each chunk; true when the source had one.
bool LeaveOutNoDataValues(GDALWarpOptions& options);

// The chunk a warp kernel is given.
WarpChunk ChunkOf(const GDALWarpKernel& kernel);

}  // namespace vel
