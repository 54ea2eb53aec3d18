#pragma once
// Warps the input into one band of output rows after another. The
// transformation between the two systems is made once and moved from band to
// band, so that each band costs only its warping.

#include <string>

#include "platform/engine/GdalHandles.h"
#include "platform/engine/GridRequest.h"

namespace vel {

class GdalErrorCapture;

class BandWarper {
public:
    // How far, in output cells, the interpolated transformation may stray from
    // the exact one; 0 transforms every cell exactly. The default is gdalwarp's.
    static constexpr double kDefaultErrorThreshold = 0.125;
    static constexpr const char* kErrorThresholdVariable = "VEL_WARP_ERROR_THRESHOLD";

    // firstBand gives the output system and the shape of the bands.
    BandWarper(GDALDataset& source, const std::string& sourceWkt, GDALDataset& firstBand, Resampling resampling,
               GdalErrorCapture& errors);

    // Fills the band (an in-memory dataset with its own geotransform).
    void Warp(GDALDataset& band);

private:
    GDALDataset& source_;
    Resampling resampling_;
    GdalErrorCapture& errors_;
    TransformerPtr transformer_;
    ApproxTransformerPtr approximate_;
};

}  // namespace vel
