#pragma once
// The coordinate work of projecting one coverage: every file of the input
// read record by record, its coordinates transformed (densified before and
// generalized after, when asked), the values that depend on them recomputed
// and the records handed to the writer. What is held besides one record is
// an index: a box and a length per arc and two measures per polygon. The
// files of the coverage must agree with each other (the arcs a polygon names
// are there, its PAT and AAT have a record for each polygon and arc): what
// disagrees is refused, naming the files.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/cover/CoverBatchTransform.h"
#include "platform/engine/cover/WorkProgress.h"
#include "platform/engine/coverage/CoverageFolder.h"
#include "platform/engine/coverage/CoverageWriter.h"
#include "platform/engine/coverage/PolygonMeasures.h"
#include "platform/engine/coverage/TableCopy.h"

namespace vel {

class MessageList;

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

    // What can be told of the input before anything is written: polygons
    // without arcs, a damaged tolerance file (a warning: they are of no use
    // to readers), and a DENSIFY distance that would make an arc of more
    // vertices than an arc record holds or a run keeps in memory, from a
    // first pass over arc.adf. Raises EngineError saying what is wrong.
    static void CheckBeforeWriting(const coverage::CoverageFolder& input, const LineShapingOptions& shaping,
                                   coverage::Precision output, MessageList& out);

    // Run tells the sink how far it has got, by the bytes of the input read,
    // up to share; before Run.
    void TellProgress(const ProgressSink& sink, double share);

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
    void CheckArcsOf(const coverage::PolygonRecord& polygon, const std::filesystem::path& file) const;
    void CheckBorderedPolygons() const;
    void CheckRecordsOf(const coverage::TableCopy& table) const;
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
    std::vector<bool> arcPresent_;         // by arc number
    std::int64_t polygonRecords_ = 0;      // of pal.adf, the outside polygon included
    std::int64_t largestPolygon_ = 0;      // the highest number in pal.adf
    std::unique_ptr<coverage::PolygonMeasures> measures_;
    WorkProgress progress_;
};

}  // namespace vel
