#pragma once
// The destination of the warp: a dataset the size of the whole output grid,
// in its system and on its lattice, so that GDAL warps the grid in one
// operation and cuts it into the chunks gdalwarp would. It holds no cells:
// its band hands them to RowStrips as the warper writes them.

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "platform/engine/gridwarp/OutputGrid.h"

namespace vel {

class RowStrips;

class StripDataset final : public GDALDataset {
public:
    StripDataset(const OutputGrid& output, RowStrips& strips);

    CPLErr GetGeoTransform(double* transform) override;
    const OGRSpatialReference* GetSpatialRef() const override;

private:
    double transform_[6];
    OGRSpatialReference system_;
};

}  // namespace vel
