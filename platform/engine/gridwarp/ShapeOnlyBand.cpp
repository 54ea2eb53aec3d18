/*
 * Reads and writes succeed at once without touching the buffer, so GDAL can run over the band
 * without error, but a read leaves the caller's memory as it was.
 */
#include "platform/engine/gridwarp/ShapeOnlyBand.h"

namespace vel {

ShapeOnlyBand::ShapeOnlyBand(GDALDataset& dataset, GDALRasterBand& shape)
    : BandOfShape(dataset, shape, GA_Update) {}

CPLErr ShapeOnlyBand::IReadBlock(int, int, void*) { return CE_None; }

CPLErr ShapeOnlyBand::IWriteBlock(int, int, void*) { return CE_None; }

CPLErr ShapeOnlyBand::IRasterIO(GDALRWFlag, int, int, int, int, void*, int, int, GDALDataType, GSpacing, GSpacing,
                                GDALRasterIOExtraArg*) {
    return CE_None;
}

}  // namespace vel
