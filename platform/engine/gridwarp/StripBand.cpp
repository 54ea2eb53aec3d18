/*
 * Windows written go on to RowStrips::Write, and windows read are filled with the no-data value,
 * so a read never gives back what was written. Reading by block is refused. The band keeps only a
 * reference to the strips, which must outlive it.
 */
#include "platform/engine/gridwarp/StripBand.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/engine/gridwarp/RowStrips.h"
#include "platform/engine/threads/PooledThread.h"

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
    nBlockYSize = strips.StripRows();
}

double StripBand::GetNoDataValue(int* hasNoData) {
    // The flag is optional in GDAL's interface, so callers may pass null.
    if (hasNoData != nullptr) *hasNoData = TRUE;
    return noData_;
}

CPLErr StripBand::IReadBlock(int, int, void*) {
    CPLError(CE_Failure, CPLE_NotSupported, "The warp's destination holds no cells to read.");
    return CE_Failure;
}

// Rows of a window filled by each thread, at least.
constexpr int kFilledRowsPerThread = 256;
constexpr int kMostFillingThreads = 8;

// A window read before it is warped holds no data: GDAL's buffer for a chunk
// filled on several threads, where GDAL fills it on one.
void StripBand::FillWithNoData(int width, int height, void* data, GDALDataType bufferType, GSpacing pixelSpacing,
                               GSpacing lineSpacing) const {
    const auto fillRows = [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            // A source step of 0 repeats the one value across the row, converted to the buffer's
            // type.
            GDALCopyWords64(&noData_, GDT_Float64, 0, static_cast<GByte*>(data) + row * lineSpacing, bufferType,
                            static_cast<int>(pixelSpacing), width);
        }
    };
    // One thread per 256 full rows: 1000 rows give 3, fewer than 512 give 1, and 2048 or more give
    // 8.
    const int threads = std::clamp(height / kFilledRowsPerThread, 1, kMostFillingThreads);
    std::vector<threads::PooledThread> fillers;
    for (int i = 1; i < threads; ++i) {
        // Each share starts where the one before ends, so no row is missed or filled twice: 1000
        // rows on 3 threads split at 333 and 666.
        const int first = static_cast<int>(static_cast<long long>(height) * i / threads);
        const int end = static_cast<int>(static_cast<long long>(height) * (i + 1) / threads);
        fillers.emplace_back([&fillRows, first, end] { fillRows(first, end); });
    }
    // The calling thread fills the first share itself, so a small window starts no thread.
    fillRows(0, height / threads);
    // The fillers use fillRows and the caller's buffer by reference, so all must finish before
    // this returns.
    for (threads::PooledThread& filler : fillers) filler.Wait();
}

CPLErr StripBand::IRasterIO(GDALRWFlag direction, int left, int top, int width, int height, void* data,
                            int bufferWidth, int bufferHeight, GDALDataType bufferType, GSpacing pixelSpacing,
                            GSpacing lineSpacing, GDALRasterIOExtraArg*) {
    if (bufferWidth != width || bufferHeight != height) {
        CPLError(CE_Failure, CPLE_NotSupported, "The warp's destination takes its cells unscaled.");
        return CE_Failure;
    }
    if (direction == GF_Read) {
        FillWithNoData(width, height, data, bufferType, pixelSpacing, lineSpacing);
        return CE_None;
    }
    // Errors from the strips, or from the taker they call while writing, become a GDAL error here,
    // so that GDAL sees a failed write instead of an exception passing through its code.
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
