#include "platform/engine/grid/StripPipeline.h"

#include <algorithm>

#include "platform/engine/grid/GridGeometry.h"
#include "platform/engine/grid/StripEncoder.h"

namespace vel::grid {
namespace {

// Half a megabyte of cells a strip: enough work to outweigh handing it on,
// small enough for the workers to share a grid of a few hundred rows.
constexpr long kStripCells = 1L << 17;
// Cells of all strips together (with their encoded blocks about 16 MB), and
// always two strips, so that the caller fills one while the other is
// encoded; more when a call hands over more rows, so that it need not wait
// for them, but never more than this:
constexpr long kCellsOnTheirWay = 2L << 20;
constexpr long kMostCellsOnTheirWay = 32L << 20;

int StripRowsFor(const GridSpec& spec) {
    const long rows = kStripCells / spec.columns / kBlockHeight * kBlockHeight;
    return static_cast<int>(std::clamp<long>(rows, kBlockHeight, kTileHeight));
}

// No more workers than the grid has strips.
int WorkersFor(const GridSpec& spec, int stripRows, int threads) {
    return std::clamp(TileCount(spec.rows, stripRows), 1, std::max(1, threads));
}

long StripCells(const GridSpec& spec, int stripRows) { return static_cast<long>(stripRows) * spec.columns; }

int BaseStripsFor(const GridSpec& spec, int stripRows, int workers) {
    return static_cast<int>(std::clamp<long>(kCellsOnTheirWay / StripCells(spec, stripRows), 2, workers + 2L));
}

}  // namespace

StripPipeline::StripPipeline(const files::FolderHandle& folder, const GridSpec& spec, int threads, bool countValues)
    : folder_(folder),
      spec_(spec),
      stripRows_(StripRowsFor(spec)),
      baseStrips_(BaseStripsFor(spec, stripRows_, WorkersFor(spec, stripRows_, threads))),
      tileColumnCount_(TileCount(spec.columns, kTileWidth)),
      tileColumns_(static_cast<std::size_t>(tileColumnCount_)),
      workers_(std::make_unique<vel::threads::WorkerPool>(WorkersFor(spec, stripRows_, threads))) {
    maxStrips_ = baseStrips_;
    if (countValues) workerCounts_.resize(static_cast<std::size_t>(workers_->MaxThreads()));
}

StripPipeline::~StripPipeline() {
    std::unique_lock lock(mutex_);
    stripFreed_.wait(lock, [this] { return onTheirWay_ == 0; });
    lock.unlock();
    workers_.reset();
}

void StripPipeline::MakeRoomFor(int rows) {
    const long strips = baseStrips_ + TileCount(rows, stripRows_);
    const long most = std::max<long>(baseStrips_, kMostCellsOnTheirWay / StripCells(spec_, stripRows_));
    std::lock_guard lock(mutex_);
    maxStrips_ = static_cast<int>(std::clamp<long>(strips, maxStrips_, std::max<long>(maxStrips_, most)));
}

GridStrip& StripPipeline::TakeStrip(int firstRow, int limitRows) {
    std::unique_lock lock(mutex_);
    stripFreed_.wait(lock, [this] {
        return failure_ || !free_.empty() || static_cast<int>(strips_.size()) < maxStrips_;
    });
    if (failure_) std::rethrow_exception(failure_);
    GridStrip* strip = nullptr;
    if (!free_.empty()) {
        strip = free_.back();
        free_.pop_back();
    } else {
        strip = strips_.emplace_back(std::make_unique<GridStrip>(spec_, stripRows_)).get();
    }
    strip->Reset(firstRow, limitRows);
    return *strip;
}

void StripPipeline::Encode(GridStrip& strip, double shift) {
    {
        std::lock_guard lock(mutex_);
        strip.sequence = nextSequence_++;
        ++onTheirWay_;
    }
    strip.shift = shift;
    workers_->Submit([this, &strip](int worker) { EncodeOnWorker(strip, worker); });
}

void StripPipeline::Complete() {
    std::unique_lock lock(mutex_);
    stripFreed_.wait(lock, [this] { return onTheirWay_ == 0; });
    lock.unlock();
    RaiseFailure();
}

void StripPipeline::RaiseFailure() {
    std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
}

ValueCounts StripPipeline::MergedValueCounts() const {
    ValueCounts merged;
    for (const ValueCounts& counts : workerCounts_) merged.Merge(counts);
    return merged;
}

void StripPipeline::EncodeOnWorker(GridStrip& strip, int worker) {
    if (!Failed()) {
        try {
            EncodeStrip(spec_, strip, workerCounts_.empty() ? nullptr : &workerCounts_[worker]);
        } catch (...) {
            Fail(std::current_exception());
        }
    }
    HandOn(strip);
}

// Every strip passes every consumer, even after a failure, so that each one
// is released and no later strip waits for it.
void StripPipeline::HandOn(GridStrip& strip) {
    strip.handOnsLeft.store(tileColumnCount_ + 1);
    statisticsOrder_.Deliver(strip.sequence, &strip, [this](GridStrip* next) { AddStatistics(*next); });
    for (int t = 0; t < tileColumnCount_; ++t) {
        tileColumns_[t].order.Deliver(strip.sequence, &strip, [this, t](GridStrip* next) { AppendToTile(t, *next); });
    }
}

void StripPipeline::AddStatistics(GridStrip& strip) {
    if (!Failed()) {
        for (const RowStatistics& row : strip.HeldRowStatistics()) statistics_.AddRow(row);
    }
    Release(strip);
}

// A tile is opened by the first strip of its tile row and closed by the last.
void StripPipeline::AppendToTile(int tileColumn, GridStrip& strip) {
    if (!Failed()) {
        try {
            TileColumn& column = tileColumns_[tileColumn];
            const int tileRow = strip.FirstRow() / kTileHeight;
            if (strip.FirstRow() % kTileHeight == 0) {
                column.tile = std::make_unique<TileWriter>(folder_, TileBaseName(tileColumn, tileRow));
            }
            column.tile->AppendBlocks(strip.TileBytes(tileColumn), strip.TileWords(tileColumn));
            const int end = strip.FirstRow() + strip.Rows();
            if (end % kTileHeight == 0 || end >= spec_.rows) {
                column.tile->Close();
                column.tile.reset();
            }
        } catch (...) {
            Fail(std::current_exception());
        }
    }
    Release(strip);
}

void StripPipeline::Release(GridStrip& strip) {
    if (strip.handOnsLeft.fetch_sub(1) != 1) return;
    {
        std::lock_guard lock(mutex_);
        free_.push_back(&strip);
        --onTheirWay_;
    }
    stripFreed_.notify_all();
}

void StripPipeline::Fail(std::exception_ptr failure) {
    {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::move(failure);
    }
    stripFreed_.notify_all();
}

bool StripPipeline::Failed() const {
    std::lock_guard lock(mutex_);
    return failure_ != nullptr;
}

}  // namespace vel::grid
