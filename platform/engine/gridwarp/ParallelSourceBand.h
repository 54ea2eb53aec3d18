#pragma once
// The one band of the warp's source (ParallelSourceDataset): the input's
// band, whose unscaled windows are read by the dataset's readers at once.

#include <gdal_priv.h>

#include "platform/engine/gridwarp/BandOfShape.h"

namespace vel {

class ParallelSourceDataset;

class ParallelSourceBand final : public BandOfShape {
public:
    ParallelSourceBand(ParallelSourceDataset& dataset, GDALRasterBand& input);

    double GetNoDataValue(int* hasNoData) override;

protected:
    CPLErr IReadBlock(int blockX, int blockY, void* data) override;
    CPLErr IRasterIO(GDALRWFlag direction, int left, int top, int width, int height, void* data, int bufferWidth,
                     int bufferHeight, GDALDataType bufferType, GSpacing pixelSpacing, GSpacing lineSpacing,
                     GDALRasterIOExtraArg* extra) override;

private:
    ParallelSourceDataset& parallel_;
    GDALRasterBand& input_;
};

}  // namespace vel
