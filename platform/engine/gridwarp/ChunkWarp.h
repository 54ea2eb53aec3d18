#pragma once
// A warp of chunks planned beforehand (WarpChunkPlan): each chunk warped by
// GDAL exactly as in one warp over the whole grid, but several at once, each
// by a warp operation of its own with its own copy of the options and of the
// transformation. GDAL reads, masks and writes a chunk on one thread, which
// took longer than resampling it; two chunks at once keep the cores busy.

#include <gdalwarper.h>

#include <vector>

#include "platform/engine/gridwarp/GridWarper.h"
#include "platform/engine/gridwarp/WarpChunkPlan.h"

namespace vel {

class ChunkWarp {
public:
    ChunkWarp(const GDALWarpOptions& options, WarpProgress& progress);
    ~ChunkWarp();
    ChunkWarp(const ChunkWarp&) = delete;
    ChunkWarp& operator=(const ChunkWarp&) = delete;

    bool Ready() const { return ready_; }
    bool Warp(const WarpChunk& chunk);

private:
    GDALWarpOptions* options_;
    void* transformer_;
    GDALWarpOperation operation_;
    bool ready_ = false;
};

// The chunks, two at a time, taken in GDAL's order; false when GDAL failed on
// one or progress.stop ended the warp.
bool WarpChunksTwoAtATime(const GDALWarpOptions& options, const std::vector<WarpChunk>& chunks,
                          WarpProgress& progress);

}  // namespace vel
