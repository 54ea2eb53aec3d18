/*
 * Both ways GDAL reads a band, by block and by window, end in the dataset's ReadWindow, which cuts
 * the window into slices of rows. Windows that need scaling go to the input band instead, and
 * writes are refused.
 */
#include "platform/engine/gridwarp/ParallelSourceBand.h"

#include <algorithm>

#include "platform/engine/gridwarp/ParallelSourceDataset.h"

namespace vel {

ParallelSourceBand::ParallelSourceBand(ParallelSourceDataset& dataset, GDALRasterBand& input)
    : BandOfShape(dataset, input, GA_ReadOnly), parallel_(dataset), input_(input) {}

double ParallelSourceBand::GetNoDataValue(int* hasNoData) { return input_.GetNoDataValue(hasNoData); }

CPLErr ParallelSourceBand::IReadBlock(int blockX, int blockY, void* data) {
    const int left = blockX * nBlockXSize;
    const int top = blockY * nBlockYSize;
    // Blocks at the right and bottom edges may reach past the grid: with 1000 columns in blocks of
    // 256, block 3 starts at column 768 and is read 232 wide.
    const int width = std::min(nBlockXSize, nRasterXSize - left);
    const int height = std::min(nBlockYSize, nRasterYSize - top);
    const int cellBytes = GDALGetDataTypeSizeBytes(eDataType);
    // The line spacing is that of a full block even where fewer columns are read, because GDAL
    // lays out a block's buffer at its full width.
    return parallel_.ReadWindow(left, top, width, height, data, eDataType, cellBytes,
                                static_cast<GSpacing>(cellBytes) * nBlockXSize);
}

CPLErr ParallelSourceBand::IRasterIO(GDALRWFlag direction, int left, int top, int width, int height, void* data,
                                     int bufferWidth, int bufferHeight, GDALDataType bufferType,
                                     GSpacing pixelSpacing, GSpacing lineSpacing, GDALRasterIOExtraArg* extra) {
    if (direction != GF_Read) {
        CPLError(CE_Failure, CPLE_NotSupported, "The warp's source is read only.");
        return CE_Failure;
    }
    // ReadWindow copies cell for cell and takes no buffer size, so resampling is left to GDAL.
    if (bufferWidth != width || bufferHeight != height) {
        return input_.RasterIO(GF_Read, left, top, width, height, data, bufferWidth, bufferHeight, bufferType,
                               pixelSpacing, lineSpacing, extra);
    }
    return parallel_.ReadWindow(left, top, width, height, data, bufferType, pixelSpacing, lineSpacing);
}

}  // namespace vel
