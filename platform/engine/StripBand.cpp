/*
 * Passes the cells GDAL writes to the band on to a RowStrips object, window by window and in the
 * writer's cell type. The band holds no cells itself, so every read fails with a GDAL error.
 * Exceptions from the strips become CE_Failure here, since GDAL reports errors by return code.
 */
#include "platform/engine/StripBand.h"

#include <exception>

#include "platform/engine/RowStrips.h"

namespace vel {

StripBand::StripBand(GDALDataset& dataset, const BandCellType& type, RowStrips& strips)
    : noData_(type.noData), strips_(strips) {
    poDS = &dataset;
    nBand = 1;
    nRasterXSize = dataset.GetRasterXSize();
    nRasterYSize = dataset.GetRasterYSize();
    eDataType = type.type;
    eAccess = GA_Update;
    nBlockXSize = nRasterXSize;
    // A block is one full-width strip, so the block height GDAL sees matches the strips'.
    nBlockYSize = strips.StripRows();
}

double StripBand::GetNoDataValue(int* hasNoData) {
    if (hasNoData != nullptr) *hasNoData = TRUE;
    return noData_;
}

CPLErr StripBand::IReadBlock(int, int, void*) {
    CPLError(CE_Failure, CPLE_NotSupported, "The warp's destination holds no cells to read.");
    return CE_Failure;
}

CPLErr StripBand::IRasterIO(GDALRWFlag direction, int left, int top, int width, int height, void* data,
                            int bufferWidth, int bufferHeight, GDALDataType bufferType, GSpacing pixelSpacing,
                            GSpacing lineSpacing, GDALRasterIOExtraArg*) {
    if (direction != GF_Write) return IReadBlock(0, 0, nullptr);
    // Write is given a single width and height, so a buffer of another size, which would need
    // resampling, is refused.
    if (bufferWidth != width || bufferHeight != height) {
        CPLError(CE_Failure, CPLE_NotSupported, "The warp's destination takes its cells unscaled.");
        return CE_Failure;
    }
    try {
        strips_.Write({left, top, width, height, data, bufferType, static_cast<std::ptrdiff_t>(pixelSpacing),
                       static_cast<std::ptrdiff_t>(lineSpacing)});
    } catch (const std::exception& e) {
        CPLError(CE_Failure, CPLE_AppDefined, "%s", e.what());
        return CE_Failure;
    }
    return CE_None;
}

}  // namespace vel
