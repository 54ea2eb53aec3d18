/*
 * The output grid's size, lattice and system are presented to GDAL, with one band that passes
 * cells on.
 */
#include "platform/engine/gridwarp/StripDataset.h"

#include <algorithm>

#include "platform/engine/gridwarp/StripBand.h"

namespace vel {

StripDataset::StripDataset(const OutputGrid& output, RowStrips& strips)
    : transform_{output.spec.left, output.spec.cellSize, 0, output.spec.top, 0, -output.spec.cellSize} {
    nRasterXSize = output.spec.columns;
    nRasterYSize = output.spec.rows;
    eAccess = GA_Update;
    system_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    system_.importFromWkt(output.wkt.c_str());
    // The band's constructor reads the dataset's size, so that must be set first.
    SetBand(1, new StripBand(*this, output.band, strips));
}

CPLErr StripDataset::GetGeoTransform(double* transform) {
    std::copy(transform_, transform_ + 6, transform);
    return CE_None;
}

const OGRSpatialReference* StripDataset::GetSpatialRef() const { return system_.IsEmpty() ? nullptr : &system_; }

}  // namespace vel
