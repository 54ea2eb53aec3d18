#pragma once
// Transforms many lines at once, spread over the machine's cores, each
// worker with a transformation of its own (GDAL's transformations are not to
// be shared between threads). Lines are densified before and generalized
// after their transformation when the projection file asks for it. The
// results are the same as one line after the other: only the time differs.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/cover/CoverTransform.h"
#include "platform/engine/coverage/CoverageTypes.h"

namespace vel {

// DENSIFY and GENERALIZE of the projection file.
struct LineShapingOptions {
    std::optional<double> densify;     // longest segment, in the input's units, before transforming
    std::optional<double> generalize;  // tolerance, in the output's units, after transforming
};

class CoverBatchTransform {
public:
    CoverBatchTransform(const std::string& sourceWkt, const std::string& targetWkt, const LineShapingOptions& shaping);
    ~CoverBatchTransform();

    // Shapes (when `shape`) and transforms every line in place. On a failure
    // raises the EngineError of the first line that failed, named by what(i).
    void Apply(const std::vector<std::vector<coverage::Point>*>& lines, bool shape,
               const std::function<std::string(std::size_t)>& what);

    // One point, on the calling thread.
    coverage::Point Apply(coverage::Point point, const std::string& what);

    const LineShapingOptions& Shaping() const { return shaping_; }

private:
    void EnsureWorkers(std::size_t count);
    void Work(std::size_t worker, const std::vector<std::vector<coverage::Point>*>& lines, std::size_t first,
              std::size_t last, bool shape, std::vector<std::optional<std::string>>& failures);

    LineShapingOptions shaping_;
    std::vector<std::unique_ptr<CoverTransform>> workers_;  // the first made from the systems, the others its clones
    std::size_t largestWorkerCount_;
};

}  // namespace vel
