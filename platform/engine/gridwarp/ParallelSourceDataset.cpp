#include "platform/engine/gridwarp/ParallelSourceDataset.h"

#include <algorithm>
#include <atomic>
#include <latch>

#include "platform/engine/gridwarp/ParallelSourceBand.h"

namespace vel {
namespace {

// Rows a slice reads at least: a few of GDAL's blocks, so that a call
// costs little beside the cells it reads.
constexpr int kSliceRows = 32;

DatasetPtr OpenReader(GDALDataset& input) {
    return DatasetPtr(GDALDataset::FromHandle(
        GDALOpenEx(input.GetDescription(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
}

}  // namespace

ParallelSourceDataset::ParallelSourceDataset(GDALDataset& input, int readers)
    : input_(input), pool_(std::max(1, readers)) {
    nRasterXSize = input.GetRasterXSize();
    nRasterYSize = input.GetRasterYSize();
    eAccess = GA_ReadOnly;
    SetDescription(input.GetDescription());
    GDALRasterBand& band = *input.GetRasterBand(1);
    SetBand(1, new ParallelSourceBand(*this, band));
    int blockColumns = 0;
    int blockRows = 0;
    band.GetBlockSize(&blockColumns, &blockRows);
    blockRows = std::max(1, blockRows);
    sliceRows_ = std::max(blockRows, (kSliceRows + blockRows - 1) / blockRows * blockRows);
    if (band.GetRasterDataType() == GDT_Float32) {
        floatTiles_ = FloatGridTiles::Open(input.GetDescription(), nRasterXSize, nRasterYSize);
    }
    // Read from its tiles, a grid needs GDAL's handles only for what GDAL
    // reports: the input's own serves.
    for (int reader = 1; reader < readers && !floatTiles_; ++reader) {
        DatasetPtr handle = OpenReader(input);
        if (!handle) break;  // the readers opened so far share the slices
        readers_.push_back(std::move(handle));
    }
    readerLocks_ = std::make_unique<std::mutex[]>(readers_.size() + 1);
}

// A floating-point grid's slice straight from its tiles where they read as
// GDAL reads them, otherwise through the reader's handle.
CPLErr ParallelSourceDataset::ReadSlice(int reader, int left, int top, int width, int height, void* data,
                                         GDALDataType type, GSpacing pixelSpacing, GSpacing lineSpacing) {
    if (floatTiles_ && type == GDT_Float32 &&
        floatTiles_->ReadWindow(left, top, width, height, data, pixelSpacing, lineSpacing)) {
        return CE_None;
    }
    std::lock_guard lock(readerLocks_[reader]);
    return ReaderBand(reader).RasterIO(GF_Read, left, top, width, height, data, width, height, type, pixelSpacing,
                                       lineSpacing, nullptr);
}

CPLErr ParallelSourceDataset::GetGeoTransform(double* transform) { return input_.GetGeoTransform(transform); }

const OGRSpatialReference* ParallelSourceDataset::GetSpatialRef() const { return input_.GetSpatialRef(); }

GDALRasterBand& ParallelSourceDataset::ReaderBand(int reader) {
    return reader == 0 ? *input_.GetRasterBand(1) : *readers_[reader - 1]->GetRasterBand(1);
}

CPLErr ParallelSourceDataset::ReadWindow(int left, int top, int width, int height, void* data, GDALDataType type,
                                         GSpacing pixelSpacing, GSpacing lineSpacing) {
    // A slice always goes to the same lane, and a lane to the same handle.
    const int lanes = pool_.MaxThreads();
    const int handles = static_cast<int>(readers_.size()) + 1;
    const int firstSlice = top / sliceRows_;
    const int lastSlice = (top + height - 1) / sliceRows_;
    const int tasks = std::min(lanes, lastSlice - firstSlice + 1);
    if (tasks <= 1) {
        return ReadSlice(firstSlice % lanes % handles, left, top, width, height, data, type, pixelSpacing,
                          lineSpacing);
    }
    std::atomic<bool> failed{false};
    std::latch done(tasks);
    auto* cells = static_cast<GByte*>(data);
    for (int task = 0; task < tasks; ++task) {
        pool_.Submit([&, task](int) {
            // Every slice of this task's lanes, in order.
            for (int slice = firstSlice; slice <= lastSlice && !failed; ++slice) {
                const int lane = slice % lanes;
                if (lane % tasks != task) continue;
                const int from = std::max(top, slice * sliceRows_);
                const int to = std::min(top + height, (slice + 1) * sliceRows_);
                GByte* rows = cells + static_cast<GSpacing>(from - top) * lineSpacing;
                if (ReadSlice(lane % handles, left, from, width, to - from, rows, type, pixelSpacing, lineSpacing) !=
                    CE_None) {
                    failed = true;
                }
            }
            done.count_down();
        });
    }
    done.wait();
    return failed ? CE_Failure : CE_None;
}

}  // namespace vel
