#pragma once
// Resamples GDAL's warp chunks on our own threads. GDAL still plans the
// chunks, reads their source cells, marks the invalid ones and writes the
// results; this resamples each chunk in between, as GDAL's general kernel
// would (CellResampling), but with a tight loop per cell type and every
// thread of the run, which makes the warp several times cheaper. A chunk it
// has no exact counterpart for (several bands, density masks, a further
// reduction than its filter window holds, GDAL's own scale options) is left
// to GDAL's kernel.
//
// Installed as the warp options' chunk processors: before GDAL's kernel runs
// on a chunk, the chunk is resampled here and its source width set to 0,
// which GDAL's kernel takes as nothing to do; after it, the width is put back.

#include <gdalwarper.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/grid/WorkerPool.h"

namespace vel {

class ChunkResampler {
public:
    // Set to "gdal" to leave every chunk to GDAL's kernel.
    static constexpr const char* kKernelVariable = "VEL_WARP_KERNEL";

    // threads: the run's warp threads; 0 takes GDAL_NUM_THREADS as GDAL does.
    explicit ChunkResampler(int threads);
    ~ChunkResampler();
    ChunkResampler(const ChunkResampler&) = delete;
    ChunkResampler& operator=(const ChunkResampler&) = delete;

    // The threads a run given threads uses: those, or GDAL_NUM_THREADS's when 0.
    static int ThreadsFor(int threads);

    // Makes this the options' chunk processors, unless VEL_WARP_KERNEL says
    // not to; false then. Chunks are resampled with clones of the options'
    // transformer, which must outlive this. Several chunks may be resampled
    // at once, by warp operations of their own.
    bool Install(GDALWarpOptions& options);

    // Chunks resampled here, and chunks left to GDAL's kernel.
    int ChunksResampled() const { return resampled_; }
    int ChunksLeftToGdal() const { return left_; }

private:
    static CPLErr BeforeChunk(void* kernel, void* self);
    static CPLErr AfterChunk(void* kernel, void* self);

    bool Resample(GDALWarpKernel& kernel);
    void* TransformerOf(int worker);
    void DestroyClones();

    grid::WorkerPool pool_;
    std::mutex cloning_;
    void* original_ = nullptr;         // the warp's transformer
    std::vector<void*> transformers_;  // a clone of it for each worker, made when first needed
    std::mutex hiding_;
    std::map<const GDALWarpKernel*, int> hiddenSourceColumns_;
    std::atomic<int> resampled_{0};
    std::atomic<int> left_{0};
};

}  // namespace vel
