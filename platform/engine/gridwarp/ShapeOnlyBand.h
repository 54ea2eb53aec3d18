#pragma once
// The one band of a ShapeOnlyDataset: the cell type and blocks of the band it
// copies, no cells, no no-data value.

#include <gdal_priv.h>

#include "platform/engine/gridwarp/BandOfShape.h"

namespace vel {

class ShapeOnlyBand final : public BandOfShape {
public:
    ShapeOnlyBand(GDALDataset& dataset, GDALRasterBand& shape);

protected:
    CPLErr IReadBlock(int blockX, int blockY, void* data) override;
    CPLErr IWriteBlock(int blockX, int blockY, void* data) override;
    CPLErr IRasterIO(GDALRWFlag direction, int left, int top, int width, int height, void* data, int bufferWidth,
                     int bufferHeight, GDALDataType bufferType, GSpacing pixelSpacing, GSpacing lineSpacing,
                     GDALRasterIOExtraArg* extra) override;
};

}  // namespace vel
