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
#include <optional>
#include <vector>

#include "platform/engine/threads/WorkerPool.h"

namespace vel {

// A transformer that several workers share, one transformation at a time.
struct SharedTransformer {
    std::mutex lock;
    void* transformer = nullptr;
};

class ChunkResampler {
public:
    // Set to "gdal" to leave every chunk to GDAL's kernel.
    static constexpr const char* kKernelVariable = "VEL_WARP_KERNEL";

    // threads: the run's warp threads; 0 takes GDAL_NUM_THREADS as GDAL does.
    explicit ChunkResampler(int threads);
    ~ChunkResampler();
    ChunkResampler(const ChunkResampler&) = delete;
    ChunkResampler& operator=(const ChunkResampler&) = delete;

    // Makes this the options' chunk processors, unless VEL_WARP_KERNEL says
    // not to; false then. Chunks are resampled with clones of the options'
    // transformer, which must outlive this. Several chunks may be resampled
    // at once, by warp operations of their own.
    bool Install(GDALWarpOptions& options);

    // For warps whose options carry no no-data values: each chunk's masks are
    // made here, as GDAL makes them from these values (on every thread, where
    // GDAL's take one), and its cells kept off the destination's no-data
    // value as GDAL keeps them.
    void MakeMasks(std::optional<double> sourceNoData, double destinationNoData);

    // Chunks resampled here, and chunks left to GDAL's kernel.
    int ChunksResampled() const { return resampled_; }
    int ChunksLeftToGdal() const { return left_; }

private:
    static CPLErr BeforeChunk(void* kernel, void* self);
    static CPLErr AfterChunk(void* kernel, void* self);

    bool Resample(GDALWarpKernel& kernel);
    void MaskSource(GDALWarpKernel& kernel);
    void MaskDestinationForGdal(GDALWarpKernel& kernel);
    SharedTransformer& TransformerOf(int worker);
    void DestroyClones();

    threads::WorkerPool pool_;
    std::mutex cloning_;
    void* original_ = nullptr;         // the warp's transformer
    CPLXMLNode* serialized_ = nullptr;  // and its description
    // Copies of it, each shared by a few workers: a copy costs a PROJ
    // context of its own, and PROJ makes them one at a time.
    std::vector<std::unique_ptr<SharedTransformer>> transformers_;
    std::mutex hiding_;
    std::map<const GDALWarpKernel*, int> hiddenSourceColumns_;
    bool makesMasks_ = false;
    std::optional<double> sourceNoData_;
    double destinationNoData_ = 0;
    std::atomic<int> resampled_{0};
    std::atomic<int> left_{0};
};

}  // namespace vel
