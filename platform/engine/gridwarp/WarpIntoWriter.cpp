#include "platform/engine/gridwarp/WarpIntoWriter.h"

#include <gdal_priv.h>

#include <chrono>
#include <utility>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/GdalErrorCapture.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/gridwarp/GridWarper.h"
#include "platform/engine/gridwarp/RowStrips.h"
#include "platform/engine/gridwarp/StripDataset.h"
#include "platform/engine/gridwarp/StripQueue.h"
#include "platform/engine/threads/PooledThread.h"

namespace vel {
namespace {

constexpr std::chrono::milliseconds kProgressInterval{50};
// Progress is told when it has grown by this much.
constexpr double kProgressStep = 0.001;
// The share of the run that warping and writing the rows take; what is left
// (the grid's last files, flushing it to the disk) comes after.
constexpr double kRowsShare = 0.99;

// Warped and written count alike: each is half of the rows' share.
class ProgressReport {
public:
    ProgressReport(const ProgressSink& sink, int rows) : sink_(sink), rows_(rows) {}

    void Tell(double warped, int rowsWritten) {
        if (!sink_) return;
        const double fraction = kRowsShare * (0.5 * warped + 0.5 * rowsWritten / rows_);
        if (fraction < told_ + kProgressStep) return;
        told_ = fraction;
        sink_(fraction);
    }

private:
    const ProgressSink& sink_;
    double rows_;
    double told_ = -1;
};

void WriteStrip(grid::GridWriter& writer, Strip& strip, const BandCellType& band) {
    if (!strip.floats.empty()) {
        writer.WriteRows(strip.rows, strip.floats.data());
    } else {
        ToWriterNoData(strip.integers, band);
        writer.WriteRows(strip.rows, strip.integers.data());
    }
}

// The queue is closed however the warp ends, so that the writer stops waiting.
class ClosingQueue {
public:
    explicit ClosingQueue(StripQueue& queue) : queue_(queue) {}
    ~ClosingQueue() { queue_.Close(); }
    ClosingQueue(const ClosingQueue&) = delete;
    ClosingQueue& operator=(const ClosingQueue&) = delete;

private:
    StripQueue& queue_;
};

EngineError ReadFailure(GDALDataset& source, const std::string& failures) {
    return EngineError("Project: reading the input grid " + std::string(source.GetDescription()) +
                       " failed: " + failures);
}

}  // namespace

void WarpIntoWriter(const WarpJob& job, grid::GridWriter& writer, GdalErrorCapture& errors,
                    const ProgressSink& progress) {
    const grid::GridSpec& spec = job.output.spec;
    StripQueue queue(static_cast<std::size_t>(kQueuedRows) * spec.columns);
    RowStrips strips(spec.columns, spec.rows, kStripRows, spec.cellType,
                     [&queue](Strip strip) { queue.Push(std::move(strip)); });
    StripDataset destination(job.output, strips);
    GridWarper warper(job.source, job.sourceWkt, destination, job.resampling, job.resources.threads);
    WarpProgress warp;
    ProgressReport report(progress, spec.rows);
    report.Tell(0, 0);

    bool warped = false;
    threads::PooledThread warping([&] {
        const ClosingQueue closing(queue);
        if (!warper.Warp(warp)) return;
        strips.Finish();
        warped = true;
    });
    // GDAL's reads of the input can fail in its worker threads while the warp
    // goes on, the lost cells left as no data: the first failure ends it.
    std::string failures;
    int rowsWritten = 0;
    try {
        while (!queue.Ended() && failures.empty()) {
            if (auto strip = queue.Pop(kProgressInterval)) {
                WriteStrip(writer, *strip, job.output.band);
                rowsWritten += strip->rows;
                strips.Recycle(std::move(*strip));
            }
            if (errors.HasFailures()) failures = errors.Failures();
            report.Tell(warp.warped.load(), rowsWritten);
        }
    } catch (...) {
        warp.stop = true;
        queue.Abandon();
        warping.Wait();
        throw;
    }
    if (!failures.empty()) {
        warp.stop = true;
        queue.Abandon();
        warping.Wait();
        throw ReadFailure(job.source, failures);
    }
    warping.Join();
    if (errors.HasFailures()) throw ReadFailure(job.source, errors.Failures());
    if (!warped) throw EngineError("Project: warping the grid failed.");
}

}  // namespace vel
