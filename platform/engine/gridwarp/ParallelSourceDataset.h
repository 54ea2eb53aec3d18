#pragma once
// The warp's source: the input grid, read by several readers at once. GDAL
// reads a grid's small blocks one after the other, and reading the cells of
// each chunk took longer than resampling them. This dataset has the input's
// shape, system and band, and reads a window in slices of rows (the input's
// rows cut at fixed multiples of a few blocks, not the output's strips), each
// slice through a handle of its own on a thread of its own. A slice always goes
// to the same handle, so the blocks that neighbouring chunks share are found
// in that handle's cache. The cells are those GDAL reads from the input.

#include <gdal_priv.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/base/GdalHandles.h"
#include "platform/engine/gridwarp/FloatGridTiles.h"
#include "platform/engine/threads/WorkerPool.h"

namespace vel {

class ParallelSourceDataset final : public GDALDataset {
public:
    // input stays open and owned by the caller; readers of at most 1 read
    // through input alone.
    ParallelSourceDataset(GDALDataset& input, int readers);

    CPLErr GetGeoTransform(double* transform) override;
    const OGRSpatialReference* GetSpatialRef() const override;

    // A window of band 1, unscaled, into data with the given spacing. Several
    // windows may be read at once.
    CPLErr ReadWindow(int left, int top, int width, int height, void* data, GDALDataType type, GSpacing pixelSpacing,
                      GSpacing lineSpacing);

private:
    GDALRasterBand& ReaderBand(int reader);
    CPLErr ReadSlice(int reader, int left, int top, int width, int height, void* data, GDALDataType type,
                      GSpacing pixelSpacing, GSpacing lineSpacing);

    GDALDataset& input_;
    std::vector<DatasetPtr> readers_;
    std::unique_ptr<std::mutex[]> readerLocks_;  // a handle reads one slice at a time
    std::unique_ptr<FloatGridTiles> floatTiles_;  // a floating-point grid's tiles, read without GDAL
    threads::WorkerPool pool_;
    int sliceRows_;
};

}  // namespace vel
