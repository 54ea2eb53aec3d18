#pragma once
// The one band of the warp's destination (StripDataset): what GDAL writes
// into it goes to RowStrips, converted to the grid's cells, and is not kept
// here. Its blocks are strips of full rows. A window read holds no data: the
// warps of planned chunks read their destination rather than have GDAL fill
// it on one thread.

#include <gdal_priv.h>

#include "platform/engine/gridwarp/BandCellType.h"

namespace vel {

class RowStrips;

class StripBand final : public GDALRasterBand {
public:
    StripBand(GDALDataset& dataset, const BandCellType& type, RowStrips& strips);

    double GetNoDataValue(int* hasNoData) override;

protected:
    CPLErr IReadBlock(int blockX, int blockY, void* data) override;
    CPLErr IRasterIO(GDALRWFlag direction, int left, int top, int width, int height, void* data, int bufferWidth,
                     int bufferHeight, GDALDataType bufferType, GSpacing pixelSpacing, GSpacing lineSpacing,
                     GDALRasterIOExtraArg* extra) override;

private:
    void FillWithNoData(int width, int height, void* data, GDALDataType bufferType, GSpacing pixelSpacing,
                        GSpacing lineSpacing) const;

    double noData_;
    RowStrips& strips_;
};

}  // namespace vel
