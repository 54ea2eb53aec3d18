#pragma once
// Warps the input into the whole output grid as one warp operation, as
// gdalwarp does: one transformation between the two systems, made once, and
// GDAL cutting the grid into the chunks that fit its working memory, each
// chunk resampled at the scale of its own source window, the same chunks and
// scales gdalwarp's has on the same output grid. The chunks are planned
// first and warped two at a time, each resampled on our own threads
// (ChunkResampler), cell for cell as GDAL's kernel would.

#include <atomic>
#include <string>
#include <vector>

#include "platform/engine/base/GdalHandles.h"
#include "platform/engine/gridwarp/ChunkResampler.h"
#include "platform/engine/gridwarp/GridRequest.h"
#include "platform/engine/gridwarp/ParallelSourceDataset.h"
#include "platform/engine/gridwarp/WarpChunkPlan.h"

namespace vel {

// Shared with the warp's threads: how much of the grid is warped, and
// whether it is to stop.
struct WarpProgress {
    std::atomic<double> warped{0};
    std::atomic<bool> stop{false};
};

class GridWarper {
public:
    // How far, in output cells, the interpolated transformation may stray from
    // the exact one; 0 transforms every cell exactly. The default is gdalwarp's.
    static constexpr double kDefaultErrorThreshold = 0.125;
    static constexpr const char* kErrorThresholdVariable = "VEL_WARP_ERROR_THRESHOLD";

    // destination gives the output system and grid. threads is the warp's
    // number of threads; 0 leaves it to GDAL's setting.
    GridWarper(GDALDataset& source, const std::string& sourceWkt, GDALDataset& destination, Resampling resampling,
               int threads);

    // Fills the whole destination; false when GDAL reported a failure or
    // progress.stop ended the warp early.
    bool Warp(WarpProgress& progress);

    const ChunkResampler& Resampler() const { return resampler_; }
    // The chunks GDAL cuts this warp into.
    std::vector<WarpChunk> PlannedChunks();

private:
    GDALWarpOptions* NewOptions(WarpProgress& progress);
    GDALWarpOptions* ChunkOptions(const GDALWarpOptions& options);
    static void DestroyOptions(GDALWarpOptions* options);

    GDALDataset& source_;
    ParallelSourceDataset reading_;
    GDALDataset& destination_;
    Resampling resampling_;
    int threads_;
    TransformerPtr transformer_;
    ApproxTransformerPtr approximate_;
    ChunkResampler resampler_;
};

}  // namespace vel
