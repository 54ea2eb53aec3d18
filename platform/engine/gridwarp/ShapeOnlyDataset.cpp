/*
 * Size, transform and system are copied from the shape when the dataset is built, and the getters
 * answer from those copies.
 */
#include "platform/engine/gridwarp/ShapeOnlyDataset.h"

#include <algorithm>

#include "platform/engine/gridwarp/ShapeOnlyBand.h"

namespace vel {

ShapeOnlyDataset::ShapeOnlyDataset(GDALDataset& shape) {
    nRasterXSize = shape.GetRasterXSize();
    nRasterYSize = shape.GetRasterYSize();
    eAccess = GA_Update;
    hasTransform_ = shape.GetGeoTransform(transform_) == CE_None;
    if (const OGRSpatialReference* system = shape.GetSpatialRef()) system_ = *system;
    SetBand(1, new ShapeOnlyBand(*this, *shape.GetRasterBand(1)));
}

CPLErr ShapeOnlyDataset::GetGeoTransform(double* transform) {
    // The six numbers are handed out even when the shape had no transform; only the return value
    // tells.
    std::copy(transform_, transform_ + 6, transform);
    return hasTransform_ ? CE_None : CE_Failure;
}

const OGRSpatialReference* ShapeOnlyDataset::GetSpatialRef() const { return system_.IsEmpty() ? nullptr : &system_; }

}  // namespace vel
