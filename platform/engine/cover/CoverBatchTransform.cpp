/*
 * Splits a list of lines into contiguous ranges, one for each worker, and changes the points in
 * place. Each worker index has its own CoverTransform, cloned from the first when a batch first
 * needs it and kept for later batches. Failures are stored by line index and raised only after all
 * threads are joined, by which time other lines may already have been transformed. Neither Apply
 * may run while another is running on the same object, since both use the first worker.
 */
#include "platform/engine/cover/CoverBatchTransform.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/LineShaping.h"
#include "platform/engine/threads/PooledThread.h"

namespace vel {
namespace {

// Beyond a few cores the reading and writing, which stay on one thread, take longer than the transforming.
constexpr unsigned kLargestWorkerCount = 8;
// A batch this small is not worth handing out.
constexpr std::size_t kSmallestSharedBatch = 2048;

// The cores this process may run on, which may be fewer than the machine has.
unsigned UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t Vertices(const std::vector<std::vector<coverage::Point>*>& lines) {
    std::size_t count = 0;
    for (const auto* line : lines) count += line->size();
    return count;
}

}  // namespace

CoverBatchTransform::CoverBatchTransform(const std::string& sourceWkt, const std::string& targetWkt,
                                         const LineShapingOptions& shaping)
    : shaping_(shaping), largestWorkerCount_(std::min(UsableCores(), kLargestWorkerCount)) {
    workers_.push_back(std::make_unique<CoverTransform>(sourceWkt, targetWkt));
}

void CoverBatchTransform::EnsureWorkers(std::size_t count) {
    while (workers_.size() < count) workers_.push_back(workers_.front()->Clone());
}

CoverBatchTransform::~CoverBatchTransform() = default;

void CoverBatchTransform::Work(std::size_t worker, const std::vector<std::vector<coverage::Point>*>& lines,
                               std::size_t first, std::size_t last, bool shape,
                               std::vector<std::optional<std::string>>& failures) {
    for (std::size_t i = first; i < last; ++i) {
        std::vector<coverage::Point>& line = *lines[i];
        try {
            if (shape && shaping_.densify) coverage::Densify(line, *shaping_.densify);
            // The empty name leaves a gap in the error text, which the batch Apply fills, as only
            // it can name the line.
            workers_[worker]->Apply(line, "");
            if (shape && shaping_.generalize) coverage::Generalize(line, *shaping_.generalize);
        } catch (const EngineError& e) {
            failures[i] = e.what();
            // The rest of this range is skipped: a later failure in it could not be the first.
            // Ranges do not overlap, so each slot of failures has one writer and needs no lock.
            return;
        }
    }
}

void CoverBatchTransform::Apply(const std::vector<std::vector<coverage::Point>*>& lines, bool shape,
                                const std::function<std::string(std::size_t)>& what) {
    std::vector<std::optional<std::string>> failures(lines.size());
    // An empty list has no vertices and so takes the single-worker path, which keeps the division
    // below away from zero workers.
    const std::size_t workers = Vertices(lines) < kSmallestSharedBatch ? 1 : std::min(largestWorkerCount_, lines.size());
    // All clones are made before a thread starts, because growing workers_ would move its elements
    // while the threads read them.
    EnsureWorkers(workers);
    if (workers <= 1) {
        Work(0, lines, 0, lines.size(), shape, failures);
    } else {
        std::vector<threads::PooledThread> running;
        // Rounded up, so the last workers may get nothing: 10 lines for 8 workers give a share of
        // 2, workers 0 to 4 take them all, and worker 5 would start at 10, which ends the loop.
        const std::size_t share = (lines.size() + workers - 1) / workers;
        for (std::size_t w = 0; w < workers; ++w) {
            const std::size_t first = w * share, last = std::min(lines.size(), first + share);
            if (first >= last) break;
            // The index and bounds are copied because they change with each turn; the rest is
            // shared by reference and outlives the threads, which are joined below.
            running.emplace_back([&, w, first, last] { Work(w, lines, first, last, shape, failures); });
        }
        for (threads::PooledThread& task : running) task.Join();
    }
    // Going up by index makes the error raised independent of which thread failed first. The cut
    // relies on the stored text starting with "Project: ": from "Project: : bad" and the name "arc
    // 7" comes "Project: arc 7: bad".
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // The transformation's reason follows "Project: : "; the line's name goes in between.
        if (failures[i]) throw EngineError("Project: " + what(i) + failures[i]->substr(std::string("Project: ").size()));
    }
}

coverage::Point CoverBatchTransform::Apply(coverage::Point point, const std::string& what) {
    return workers_.front()->Apply(point, what);
}

}  // namespace vel
