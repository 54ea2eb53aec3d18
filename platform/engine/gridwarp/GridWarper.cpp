#include "platform/engine/gridwarp/GridWarper.h"

#include <cpl_string.h>
#include <gdalwarper.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/gridwarp/ChunkWarp.h"
#include "platform/engine/gridwarp/StripDataset.h"
#include "platform/engine/gridwarp/WarpChunkPlan.h"
#include "platform/engine/gridwarp/WarpResources.h"

namespace vel {
namespace {

double ErrorThreshold() {
    const char* setting = std::getenv(GridWarper::kErrorThresholdVariable);
    if (setting == nullptr || *setting == '\0') return GridWarper::kDefaultErrorThreshold;
    return std::max(0.0, std::atof(setting));
}

GDALResampleAlg GdalMethod(Resampling resampling) {
    switch (resampling) {
        case Resampling::Bilinear: return GRA_Bilinear;
        case Resampling::Cubic: return GRA_Cubic;
        case Resampling::Nearest: break;
    }
    return GRA_NearestNeighbour;
}

// Called from the warp's threads, with the share of the whole grid done.
int CPL_STDCALL FollowWarp(double complete, const char*, void* argument) {
    auto* progress = static_cast<WarpProgress*>(argument);
    double seen = progress->warped.load();
    while (complete > seen && !progress->warped.compare_exchange_weak(seen, complete)) {
    }
    return progress->stop.load() ? FALSE : TRUE;
}

double* OneValue(double value) {
    auto* values = static_cast<double*>(CPLMalloc(sizeof(double)));
    values[0] = value;
    return values;
}

int* BandOne() {
    auto* bands = static_cast<int*>(CPLMalloc(sizeof(int)));
    bands[0] = 1;
    return bands;
}

}  // namespace

GridWarper::GridWarper(GDALDataset& source, const std::string& sourceWkt, GDALDataset& destination,
                       Resampling resampling, int threads)
    : source_(source),
      reading_(source, ThreadsOfRun(threads)),
      destination_(destination), resampling_(resampling), threads_(threads), resampler_(threads) {
    CPLStringList options;
    options.SetNameValue("SRC_SRS", sourceWkt.c_str());
    transformer_.reset(GDALCreateGenImgProjTransformer2(GDALDataset::ToHandle(&source),
                                                        GDALDataset::ToHandle(&destination), options.List()));
    if (!transformer_) throw EngineError("Project: no transformation between the input and the output system.");
    const double threshold = ErrorThreshold();
    if (threshold > 0) {
        approximate_.reset(GDALCreateApproxTransformer(GDALGenImgProjTransform, transformer_.get(), threshold));
    }
}

// The options gdalwarp gives a new output with a no-data value, and its
// default working memory, so that GDAL cuts the grid as it cuts gdalwarp's.
// Chunks without source cells are warped too, into no data: every cell of
// the destination is written.
GDALWarpOptions* GridWarper::NewOptions(WarpProgress& progress) {
    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->hSrcDS = GDALDataset::ToHandle(&reading_);
    options->hDstDS = GDALDataset::ToHandle(&destination_);
    options->nBandCount = 1;
    options->panSrcBands = BandOne();
    options->panDstBands = BandOne();
    options->eResampleAlg = GdalMethod(resampling_);
    options->pfnTransformer = approximate_ ? GDALApproxTransform : GDALGenImgProjTransform;
    options->pTransformerArg = approximate_ ? approximate_.get() : transformer_.get();
    options->pfnProgress = FollowWarp;
    options->pProgressArg = &progress;
    int hasNoData = 0;
    const double sourceNoData = source_.GetRasterBand(1)->GetNoDataValue(&hasNoData);
    if (hasNoData) options->padfSrcNoDataReal = OneValue(sourceNoData);
    options->padfDstNoDataReal = OneValue(destination_.GetRasterBand(1)->GetNoDataValue());
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "NO_DATA");
    if (threads_ > 0) {
        options->papszWarpOptions =
            CSLSetNameValue(options->papszWarpOptions, "NUM_THREADS", std::to_string(threads_).c_str());
    }
    return options;
}

void GridWarper::DestroyOptions(GDALWarpOptions* options) {
    options->pTransformerArg = nullptr;  // owned here, not by the options
    GDALDestroyWarpOptions(options);
}

// The options of the planned chunks' warps: the no-data values left to the
// chunk processor, which makes the masks GDAL would make of them (GDAL makes
// them on the one thread that reads and writes a chunk), and the destination
// read, where it gives its no-data value, rather than filled.
GDALWarpOptions* GridWarper::ChunkOptions(const GDALWarpOptions& options) {
    GDALWarpOptions* chunk = GDALCloneWarpOptions(&options);
    LeaveOutNoDataValues(*chunk);
    // The engine's destination gives no data where it is read; another is filled.
    const bool readsAsNoData = dynamic_cast<StripDataset*>(&destination_) != nullptr;
    chunk->papszWarpOptions =
        CSLSetNameValue(chunk->papszWarpOptions, "INIT_DEST",
                        readsAsNoData ? nullptr : CPLSPrintf("%.17g", options.padfDstNoDataReal[0]));
    return chunk;
}

std::vector<WarpChunk> GridWarper::PlannedChunks() {
    WarpProgress progress;
    GDALWarpOptions* options = NewOptions(progress);
    std::vector<WarpChunk> chunks = PlanWarpChunks(*options);
    DestroyOptions(options);
    return chunks;
}

// Our resampling, planned in GDAL's chunks and warped two at a time; GDAL's
// own kernel, when asked for, as gdalwarp runs it.
bool GridWarper::Warp(WarpProgress& progress) {
    GDALWarpOptions* options = NewOptions(progress);
    bool ok = false;
    const std::vector<WarpChunk> chunks = resampler_.Install(*options) ? PlanWarpChunks(*options) : std::vector<WarpChunk>();
    if (!chunks.empty()) {
        std::optional<double> sourceNoData;
        if (options->padfSrcNoDataReal != nullptr) sourceNoData = options->padfSrcNoDataReal[0];
        resampler_.MakeMasks(sourceNoData, options->padfDstNoDataReal[0]);
        GDALWarpOptions* chunkOptions = ChunkOptions(*options);
        ok = WarpChunksTwoAtATime(*chunkOptions, chunks, progress);
        DestroyOptions(chunkOptions);
    } else {
        GDALWarpOperation operation;
        ok = operation.Initialize(options) == CE_None &&
             operation.ChunkAndWarpMulti(0, 0, destination_.GetRasterXSize(), destination_.GetRasterYSize()) ==
                 CE_None;
    }
    DestroyOptions(options);
    return ok;
}

}  // namespace vel
