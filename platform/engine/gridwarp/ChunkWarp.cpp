#include "platform/engine/gridwarp/ChunkWarp.h"

#include <gdal_alg_priv.h>  // GDALCloneTransformer, exported but declared here

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/engine/threads/PooledThread.h"

namespace vel {
namespace {

// GDAL's kernel is told a chunk done when it is, by warps that run side by
// side: only a stop is heeded, the share done is counted by chunks.
int CPL_STDCALL HeedStop(double, const char*, void* argument) {
    return static_cast<WarpProgress*>(argument)->stop.load() ? FALSE : TRUE;
}

void AddWarped(WarpProgress& progress, double share) {
    double seen = progress.warped.load();
    while (!progress.warped.compare_exchange_weak(seen, std::min(1.0, seen + share))) {
    }
}

// Chunks warped at once, each with a warp operation of its own: GDAL reads,
// masks and writes a chunk on one thread, and a chunk's resampling takes
// less than that, so one more chunk goes on while the other is resampled.
constexpr int kChunksAtOnce = 2;

}  // namespace

ChunkWarp::ChunkWarp(const GDALWarpOptions& options, WarpProgress& progress)
    : options_(GDALCloneWarpOptions(&options)), transformer_(GDALCloneTransformer(options.pTransformerArg)) {
    options_->pTransformerArg = transformer_;
    options_->pfnProgress = HeedStop;
    options_->pProgressArg = &progress;
    ready_ = transformer_ != nullptr && operation_.Initialize(options_) == CE_None;
}

ChunkWarp::~ChunkWarp() {
    options_->pTransformerArg = nullptr;
    GDALDestroyWarpOptions(options_);
    if (transformer_ != nullptr) GDALDestroyTransformer(transformer_);
}

bool ChunkWarp::Warp(const WarpChunk& c) {
    return operation_.WarpRegion(c.left, c.top, c.width, c.height, c.sourceLeft, c.sourceTop, c.sourceWidth,
                                 c.sourceHeight, c.sourceExtraX, c.sourceExtraY, 0.0, 1.0) == CE_None;
}

bool WarpChunksTwoAtATime(const GDALWarpOptions& options, const std::vector<WarpChunk>& chunks,
                          WarpProgress& progress) {
    // Each warp clones the transformer, PROJ's objects with it: a grid of
    // one chunk needs one.
    const std::size_t warpsAtOnce = std::min<std::size_t>(kChunksAtOnce, chunks.size());
    std::vector<std::unique_ptr<ChunkWarp>> warps;
    for (std::size_t i = 0; i < warpsAtOnce; ++i) {
        warps.push_back(std::make_unique<ChunkWarp>(options, progress));
        if (!warps.back()->Ready()) return false;
    }
    double cells = 0;
    for (const WarpChunk& c : chunks) cells += static_cast<double>(c.width) * c.height;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto takeChunks = [&](ChunkWarp& warp) {
        for (std::size_t i = next++; i < chunks.size() && !failed && !progress.stop; i = next++) {
            if (!warp.Warp(chunks[i])) {
                failed = true;
                return;
            }
            AddWarped(progress, chunks[i].width * static_cast<double>(chunks[i].height) / cells);
        }
    };
    std::vector<threads::PooledThread> threads;
    for (auto& warp : warps) threads.emplace_back([&takeChunks, &warp] { takeChunks(*warp); });
    for (threads::PooledThread& thread : threads) thread.Wait();
    return !failed && !progress.stop;
}

}  // namespace vel
