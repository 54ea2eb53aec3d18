/*
 * GDAL's own warp operation is run over datasets without cells to learn which chunks it would cut.
 * PlanningOptions copies the warp's options and hangs NoteChunk and RestoreChunk around each
 * chunk's kernel, with a Planning object passed to both. PlanWarpChunks runs the operation over
 * the whole destination and returns the chunks in the order GDAL came to them.
 */
#include "platform/engine/gridwarp/WarpChunkPlan.h"

#include <cpl_string.h>

#include "platform/engine/gridwarp/ShapeOnlyDataset.h"

namespace vel {
namespace {

// Never called for the masks: there only to be counted.
int NoMask(void*, int, GDALDataType, int, int, int, int, GByte**, int, void*) { return CE_None; }

struct Planning {
    std::vector<WarpChunk> chunks;
    // One value is enough, because ChunkAndWarpImage takes its chunks one after another.
    int hiddenSourceWidth = 0;
};

CPLErr NoteChunk(void* kernel, void* argument) {
    auto& chunk = *static_cast<GDALWarpKernel*>(kernel);
    auto& planning = *static_cast<Planning*>(argument);
    // Noted before the width is set to 0 below, or the plan would lose it.
    planning.chunks.push_back(ChunkOf(chunk));
    planning.hiddenSourceWidth = chunk.nSrcXSize;
    chunk.nSrcXSize = 0;  // the kernel then leaves the chunk as it is
    return CE_None;
}

// Runs after the kernel and gives GDAL back the width that NoteChunk hid.
CPLErr RestoreChunk(void* kernel, void* argument) {
    static_cast<GDALWarpKernel*>(kernel)->nSrcXSize = static_cast<Planning*>(argument)->hiddenSourceWidth;
    return CE_None;
}

// FALSE would cancel the operation.
int CPL_STDCALL NoProgress(double, const char*, void*) { return TRUE; }

// The warp's options on cell-less datasets: no-data masks counted, not made,
// and the destination read (from nothing) rather than filled.
GDALWarpOptions* PlanningOptions(const GDALWarpOptions& options, GDALDataset& source, GDALDataset& destination,
                                 Planning& planning) {
    GDALWarpOptions* planned = GDALCloneWarpOptions(&options);
    planned->hSrcDS = GDALDataset::ToHandle(&source);
    planned->hDstDS = GDALDataset::ToHandle(&destination);
    // The size of a chunk depends on the bytes a cell takes in memory, so an open type is settled
    // here from the warp's first source band.
    if (planned->eWorkingDataType == GDT_Unknown) {
        planned->eWorkingDataType = GDALGetRasterDataType(GDALGetRasterBand(options.hSrcDS, options.panSrcBands[0]));
    }
    // Must be read before LeaveOutNoDataValues, which sets the pointer to null.
    const bool destinationNoData = planned->padfDstNoDataReal != nullptr;
    if (LeaveOutNoDataValues(*planned)) {
        // GDAL frees these arrays with the options, so they have to come from its own allocator.
        planned->papfnSrcPerBandValidityMaskFunc =
            static_cast<GDALMaskFunc*>(CPLCalloc(planned->nBandCount, sizeof(GDALMaskFunc)));
        planned->papSrcPerBandValidityMaskFuncArg = static_cast<void**>(CPLCalloc(planned->nBandCount, sizeof(void*)));
        for (int band = 0; band < planned->nBandCount; ++band) planned->papfnSrcPerBandValidityMaskFunc[band] = NoMask;
    }
    if (destinationNoData) planned->pfnDstValidityMaskFunc = NoMask;
    // A null value removes the entry from the list.
    planned->papszWarpOptions = CSLSetNameValue(planned->papszWarpOptions, "INIT_DEST", nullptr);
    planned->papszWarpOptions = CSLSetNameValue(planned->papszWarpOptions, "NUM_THREADS", nullptr);
    planned->pfnProgress = NoProgress;
    planned->pProgressArg = nullptr;
    planned->pfnPreWarpChunkProcessor = NoteChunk;
    planned->pPreWarpProcessorArg = &planning;
    planned->pfnPostWarpChunkProcessor = RestoreChunk;
    planned->pPostWarpProcessorArg = &planning;
    return planned;
}

}  // namespace

// Returns whether there were source values, since the caller can no longer tell afterwards. The
// pointers are set to null so that destroying the options does not free them twice.
bool LeaveOutNoDataValues(GDALWarpOptions& options) {
    const bool sourceNoData = options.padfSrcNoDataReal != nullptr;
    for (double** values : {&options.padfSrcNoDataReal, &options.padfSrcNoDataImag, &options.padfDstNoDataReal,
                            &options.padfDstNoDataImag}) {
        CPLFree(*values);
        *values = nullptr;
    }
    return sourceNoData;
}

WarpChunk ChunkOf(const GDALWarpKernel& kernel) {
    // The values are matched by position, so their order must stay that of WarpChunk.
    return {kernel.nDstXOff,  kernel.nDstYOff,  kernel.nDstXSize,       kernel.nDstYSize,      kernel.nSrcXOff,
            kernel.nSrcYOff,  kernel.nSrcXSize, kernel.nSrcYSize,       kernel.dfSrcXExtraSize, kernel.dfSrcYExtraSize};
}

std::vector<WarpChunk> PlanWarpChunks(const GDALWarpOptions& options) {
    ShapeOnlyDataset source(*GDALDataset::FromHandle(options.hSrcDS));
    ShapeOnlyDataset destination(*GDALDataset::FromHandle(options.hDstDS));
    Planning planning;
    GDALWarpOptions* planned = PlanningOptions(options, source, destination, planning);
    GDALWarpOperation operation;
    const bool ok = operation.Initialize(planned) == CE_None &&
                    operation.ChunkAndWarpImage(0, 0, destination.GetRasterXSize(), destination.GetRasterYSize()) ==
                        CE_None;
    planned->pTransformerArg = nullptr;  // the warp's own
    // Initialize works on its own copy of the options, so this one is destroyed here whether the
    // run succeeded or not.
    GDALDestroyWarpOptions(planned);
    // A run that fails midway has noted only some chunks; an empty plan stands for failure rather
    // than a partial one.
    if (!ok) planning.chunks.clear();
    return planning.chunks;
}

}  // namespace vel
