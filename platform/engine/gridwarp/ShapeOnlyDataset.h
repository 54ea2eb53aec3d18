#pragma once
// A dataset with the shape of another (size, lattice, system, one band of its
// cell type and blocks) and no cells: it reads nothing and keeps nothing
// written. Planning a warp's chunks on such datasets costs GDAL no reading.

#include <gdal_priv.h>
#include <ogr_spatialref.h>

namespace vel {

class ShapeOnlyDataset final : public GDALDataset {
public:
    explicit ShapeOnlyDataset(GDALDataset& shape);

    CPLErr GetGeoTransform(double* transform) override;
    const OGRSpatialReference* GetSpatialRef() const override;

private:
    double transform_[6] = {0, 1, 0, 0, 0, 1};
    bool hasTransform_ = false;
    OGRSpatialReference system_;
};

}  // namespace vel
