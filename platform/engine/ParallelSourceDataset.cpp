#include "platform/engine/ParallelSourceDataset.h"

#include <algorithm>
#include <atomic>
#include <latch>

#include "platform/engine/ParallelSourceBand.h"

namespace vel {
namespace {

// Rows a stripe reads at least: a few of GDAL's blocks, so that a call
// costs little beside the cells it reads.
constexpr int kStripeRows = 32;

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
    stripeRows_ = std::max(blockRows, (kStripeRows + blockRows - 1) / blockRows * blockRows);
    if (band.GetRasterDataType() == GDT_Float32) {
        floatTiles_ = FloatGridTiles::Open(input.GetDescription(), nRasterXSize, nRasterYSize);
    }
    // Read from its tiles, a grid needs GDAL's handles only for what GDAL
    // reports: the input's own serves.
    for (int reader = 1; reader < readers && !floatTiles_; ++reader) {
        DatasetPtr handle = OpenReader(input);
        if (!handle) break;  // the readers opened so far share the stripes
        readers_.push_back(std::move(handle));
    }
    readerLocks_ = std::make_unique<std::mutex[]>(readers_.size() + 1);
}

// A floating-point grid's stripe straight from its tiles where they read as
// GDAL reads them, otherwise through the reader's handle.
CPLErr ParallelSourceDataset::ReadStripe(int reader, int left, int top, int width, int height, void* data,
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
    // A stripe always goes to the same lane, and a lane to the same handle.
    const int lanes = pool_.MaxThreads();
    const int handles = static_cast<int>(readers_.size()) + 1;
    const int firstStripe = top / stripeRows_;
    const int lastStripe = (top + height - 1) / stripeRows_;
    const int tasks = std::min(lanes, lastStripe - firstStripe + 1);
    if (tasks <= 1) {
        return ReadStripe(firstStripe % lanes % handles, left, top, width, height, data, type, pixelSpacing,
                          lineSpacing);
    }
    std::atomic<bool> failed{false};
    std::latch done(tasks);
    auto* cells = static_cast<GByte*>(data);
    for (int task = 0; task < tasks; ++task) {
        pool_.Submit([&, task](int) {
            // Every stripe of this task's lanes, in order.
            for (int stripe = firstStripe; stripe <= lastStripe && !failed; ++stripe) {
                const int lane = stripe % lanes;
                if (lane % tasks != task) continue;
                const int from = std::max(top, stripe * stripeRows_);
                const int to = std::min(top + height, (stripe + 1) * stripeRows_);
                GByte* rows = cells + static_cast<GSpacing>(from - top) * lineSpacing;
                if (ReadStripe(lane % handles, left, from, width, to - from, rows, type, pixelSpacing, lineSpacing) !=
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
