#pragma once
// The coordinate work of projecting one coverage: every file of the input
// read record by record, its coordinates transformed (densified before and
// generalized after, when asked), the values that depend on them recomputed
// and the records handed to the writer. What is held besides one record is
// an index: a box and a length per arc and two measures per polygon.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/CoverBatchTransform.h"
#include "platform/engine/coverage/CoverageFolder.h"
#include "platform/engine/coverage/CoverageWriter.h"
#include "platform/engine/coverage/PolygonMeasures.h"
#include "platform/engine/coverage/TableCopy.h"

namespace vel {

struct ProjectionCounts {
    std::int64_t arcs = 0;
    std::int64_t polygons = 0;  // without the outside polygon
    std::int64_t centroids = 0;
    std::int64_t labels = 0;
    std::int64_t annotations = 0;
    std::int64_t verticesRead = 0;
    std::int64_t verticesWritten = 0;
};

class CoverProjection {
public:
    CoverProjection(const coverage::CoverageFolder& input, std::vector<coverage::TableCopy> tables,
                    CoverBatchTransform& transform, coverage::CoverageWriter& writer);

    // Every step in turn; raises EngineError naming the file or record that failed.
    void Run();

    const ProjectionCounts& Counts() const { return counts_; }
    // The tables as copied, with their record counts.
    const std::vector<coverage::TableCopy>& Tables() const { return tables_; }

private:
    void ProjectArcs();
    void ProjectPolygons(const std::filesystem::path& file, const std::string& region);
    void ProjectCentroids();
    void ProjectLabels();
    void ProjectAnnotation(const std::filesystem::path& file, const std::string& subclass);
    void CopyTolerances();
    void CopyOtherFiles();
    void CopyTable(coverage::TableCopy& table);
    void Recompute(coverage::TableCopy& table, std::int64_t recordNumber, coverage::TableRecord& record);
    void FinishArc(coverage::ArcRecord& arc);
    coverage::Box BoxOfArcs(const coverage::PolygonRecord& polygon) const;

    const coverage::CoverageFolder& input_;
    std::vector<coverage::TableCopy> tables_;
    CoverBatchTransform& transform_;
    coverage::CoverageWriter& writer_;
    ProjectionCounts counts_;
    coverage::Box extent_;       // output coordinates: arcs and labels
    std::vector<coverage::Box> arcBoxes_;  // by arc number
    std::vector<double> arcLengths_;       // by arc number
    std::unique_ptr<coverage::PolygonMeasures> measures_;
};

}  // namespace vel
