#pragma once
// Carries the strips of a grid from the caller to the tile files: each strip
// is encoded on a worker thread while the caller fills the next; each tile
// column's blocks are appended strip after strip, and the rows' statistics
// added in row order, by whichever worker finishes the next strip. At most a
// few strips exist at a time, about as many as the caller hands over in one
// call, so memory stays bounded whatever the grid's size: taking a strip
// waits while all of them are on their way.
//
// A failure on a worker (a full disk) stops the encoding; the caller meets
// it at its next call, and the strips still on their way are dropped.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridStatistics.h"
#include "platform/engine/grid/GridStrip.h"
#include "platform/engine/grid/InOrder.h"
#include "platform/engine/grid/TileWriter.h"
#include "platform/engine/grid/ValueCounts.h"
#include "platform/engine/threads/WorkerPool.h"

namespace vel::grid {

class StripPipeline {
public:
    // At most threads workers (at least one); countValues gathers the value counts.
    StripPipeline(const files::FolderHandle& folder, const GridSpec& spec, int threads, bool countValues);
    // Waits for the strips handed over (writing them unless a failure came
    // first), then ends the workers. The tiles are left as they are.
    ~StripPipeline();
    StripPipeline(const StripPipeline&) = delete;
    StripPipeline& operator=(const StripPipeline&) = delete;

    // The most rows a strip holds: a whole number of block rows.
    int StripRows() const { return stripRows_; }
    // Lets so many rows more be on their way at once (within a limit), so
    // that a call handing them over need not wait while earlier ones are
    // encoded. Strips are made only as they are needed.
    void MakeRoomFor(int rows);
    // A strip starting at grid row firstRow, for at most limitRows rows. Waits
    // while every strip is on its way; raises a worker's failure.
    GridStrip& TakeStrip(int firstRow, int limitRows);
    // Hands a strip taken here over to the workers, its rows shifted by shift
    // in the statistics.
    void Encode(GridStrip& strip, double shift);
    // Waits until every strip handed over is in its tiles, the last tile row
    // closed; raises a worker's failure.
    void Complete();
    // Raises the first failure of a worker, if there was one.
    void RaiseFailure();

    // After Complete.
    const GridStatistics& Statistics() const { return statistics_; }
    ValueCounts MergedValueCounts() const;

private:
    // The tile of one tile column in the current tile row, and the order in
    // which strips reach it.
    struct TileColumn {
        InOrder<GridStrip*> order;
        std::unique_ptr<TileWriter> tile;
    };

    void EncodeOnWorker(GridStrip& strip, int worker);
    void AppendToTile(int tileColumn, GridStrip& strip);
    void AddStatistics(GridStrip& strip);
    void HandOn(GridStrip& strip);
    void Release(GridStrip& strip);
    void Fail(std::exception_ptr failure);
    bool Failed() const;

    const files::FolderHandle& folder_;
    const GridSpec spec_;
    const int stripRows_;
    const int baseStrips_;
    const int tileColumnCount_;

    // The strips: all of them, and those free to take.
    mutable std::mutex mutex_;
    std::condition_variable stripFreed_;
    std::vector<std::unique_ptr<GridStrip>> strips_;
    std::vector<GridStrip*> free_;
    int maxStrips_ = 0;
    int onTheirWay_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::exception_ptr failure_;

    std::vector<TileColumn> tileColumns_;
    InOrder<GridStrip*> statisticsOrder_;
    GridStatistics statistics_;
    std::vector<ValueCounts> workerCounts_;  // one per worker; empty without a value table
    // Last: its threads end before anything they use goes.
    std::unique_ptr<threads::WorkerPool> workers_;
};

}  // namespace vel::grid
