/*
 * Resamples a source dataset into destination bands through GDAL's warper. The constructor builds
 * one transformer from the source and the first band, optionally wrapped in an approximating one.
 * Each Warp call then re-aims that shared transformer at the band it is given, so calls on one
 * object must not overlap. Failures surface as EngineError, including read errors gathered by the
 * error capture.
 */
#include "platform/engine/BandWarper.h"

#include <cpl_string.h>
#include <gdalwarper.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/EngineError.h"
#include "platform/engine/GdalErrorCapture.h"

namespace vel {
namespace {

// An unset or empty variable gives the default. Negative numbers are raised to 0 and atof reads
// text without a leading number as 0, so "-1" and "abc" both select the exact transformation.
double ErrorThreshold() {
    const char* setting = std::getenv(BandWarper::kErrorThresholdVariable);
    if (setting == nullptr || *setting == '\0') return BandWarper::kDefaultErrorThreshold;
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

}  // namespace

BandWarper::BandWarper(GDALDataset& source, const std::string& sourceWkt, GDALDataset& firstBand,
                       Resampling resampling, GdalErrorCapture& errors)
    : source_(source), resampling_(resampling), errors_(errors) {
    CPLStringList options;
    options.SetNameValue("SRC_SRS", sourceWkt.c_str());
    transformer_.reset(GDALCreateGenImgProjTransformer2(GDALDataset::ToHandle(&source),
                                                        GDALDataset::ToHandle(&firstBand), options.List()));
    if (!transformer_) throw EngineError("Project: no transformation between the input and the output system.");
    const double threshold = ErrorThreshold();
    // The approximating transformer calls transformer_ through this pointer, so transformer_ has
    // to outlive it.
    if (threshold > 0) approximate_.reset(GDALCreateApproxTransformer(GDALGenImgProjTransform, transformer_.get(), threshold));
}

void BandWarper::Warp(GDALDataset& band) {
    double transform[6];
    band.GetGeoTransform(transform);
    // Without this the band would be filled with the cells of the area the transformer was last
    // set to. The approximating transformer follows along, as it wraps this one.
    GDALSetGenImgProjTransformerDstGeoTransform(transformer_.get(), transform);

    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->hSrcDS = GDALDataset::ToHandle(&source_);
    options->hDstDS = GDALDataset::ToHandle(&band);
    options->nBandCount = 1;
    // Allocated with CPLMalloc because GDALDestroyWarpOptions frees these arrays with CPLFree.
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panSrcBands[0] = 1;
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panDstBands[0] = 1;
    options->eResampleAlg = GdalMethod(resampling_);
    options->pfnTransformer = approximate_ ? GDALApproxTransform : GDALGenImgProjTransform;
    options->pTransformerArg = approximate_ ? approximate_.get() : transformer_.get();
    options->dfWarpMemoryLimit = 64.0 * 1024 * 1024;
    int hasNoData = 0;
    const double sourceNoData = source_.GetRasterBand(1)->GetNoDataValue(&hasNoData);
    if (hasNoData) {
        options->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
        options->padfSrcNoDataReal[0] = sourceNoData;
    }
    options->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    options->padfDstNoDataReal[0] = band.GetRasterBand(1)->GetNoDataValue();
    // Fills the band with its no-data value first, so cells that no valid source cell reaches hold
    // it.
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "NO_DATA");
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "NUM_THREADS", "ALL_CPUS");
    GDALWarpOperation operation;
    // The result is kept rather than thrown on at once, so that the options are freed on failure
    // too.
    const bool ok = operation.Initialize(options) == CE_None &&
                    operation.ChunkAndWarpMulti(0, 0, band.GetRasterXSize(), band.GetRasterYSize()) == CE_None;
    options->pTransformerArg = nullptr;  // owned here, not by the options
    GDALDestroyWarpOptions(options);
    // GDAL's reads of the input can fail in its worker threads while the warp
    // itself reports success, the lost cells left as no data.
    if (errors_.HasFailures()) {
        throw EngineError("Project: reading the input grid " + std::string(source_.GetDescription()) +
                          " failed: " + errors_.Failures());
    }
    // Reached only when no error was captured; captured ones take precedence because their text
    // names the cause.
    if (!ok) throw EngineError("Project: warping the grid failed.");
}

}  // namespace vel
