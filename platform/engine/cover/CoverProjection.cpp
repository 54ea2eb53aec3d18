#include "platform/engine/cover/CoverProjection.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/WarningPrefix.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/CoverageRecords.h"
#include "platform/engine/coverage/LineShaping.h"
#include "platform/engine/coverage/RecordFileReader.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/threads/PooledThread.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using coverage::Box;
using coverage::Point;

// Every arc record takes at least this many bytes, which bounds the arc
// numbers a file of a given size can hold.
constexpr std::uint64_t kSmallestArcBytes = 32;
constexpr std::uint64_t kSmallestPolygonBytes = 16;
constexpr std::size_t kLargestToleranceFile = 1u << 20;
// A densified arc is held whole, up to twice at once (one transformed while
// the one before is written), at about 100 bytes a vertex: a DENSIFY that
// would make an arc of more vertices than this is refused.
constexpr double kLargestDensifiedArc = 1u << 22;
// The bytes of an arc record before its vertices, after its number and length words.
constexpr double kArcFixedBytes = 24;

std::size_t IndexOf(std::int32_t number, std::size_t size, const std::string& what) {
    if (number < 1 || static_cast<std::uint64_t>(number) > size) {
        throw EngineError("Project: " + what + " has the number " + std::to_string(number) +
                          ", which its file cannot hold");
    }
    return static_cast<std::size_t>(number);
}

// Records are gathered into batches of about this many vertices, which
// bounds what is held whatever the size of the coverage.
constexpr std::size_t kBatchVertices = 1u << 16;
constexpr std::size_t kBatchRecords = 1u << 12;

// Batches of records whose points are transformed while the caller writes
// the batch before and reads the batch after: at most three batches are held.
// Records are finished (written) in the order they were added.
template <typename Record>
class BatchPipeline {
public:
    using PointsOf = std::function<std::vector<Point>&(Record&)>;
    using Name = std::function<std::string(const Record&)>;
    using Finish = std::function<void(Record&)>;

    BatchPipeline(CoverBatchTransform& transform, bool shape, PointsOf pointsOf, Name name, Finish finish,
                  ProjectionCounts& counts)
        : transform_(transform), shape_(shape), pointsOf_(std::move(pointsOf)), name_(std::move(name)),
          finish_(std::move(finish)), counts_(counts) {}

    // held: the vertices the record has once densified, which are what the
    // batch holds while it is transformed; its own when not given.
    void Add(Record record, std::optional<std::size_t> held = std::nullopt) {
        const std::size_t points = pointsOf_(record).size();
        filling_.push_back(std::move(record));
        fillingVertices_ += held.value_or(points);
        counts_.verticesRead += static_cast<std::int64_t>(points);
        if (fillingVertices_ >= kBatchVertices || filling_.size() >= kBatchRecords) Hand();
    }

    void Close() {
        Hand();
        Hand();
    }

private:
    // The filling batch goes to the transformation once the one before it is
    // done; that one is then finished while the new one is transformed.
    void Hand() {
        std::vector<Record> done;
        if (transforming_) {
            transforming_->Join();
            transforming_.reset();
            done = std::move(inFlight_);
        }
        inFlight_ = std::move(filling_);
        filling_.clear();
        fillingVertices_ = 0;
        if (!inFlight_.empty()) {
            transforming_.emplace([this] {
                std::vector<std::vector<Point>*> lines;
                lines.reserve(inFlight_.size());
                for (Record& record : inFlight_) lines.push_back(&pointsOf_(record));
                transform_.Apply(lines, shape_, [this](std::size_t i) { return name_(inFlight_[i]); });
            });
        }
        for (Record& record : done) {
            counts_.verticesWritten += static_cast<std::int64_t>(pointsOf_(record).size());
            finish_(record);
        }
    }

    CoverBatchTransform& transform_;
    bool shape_;
    PointsOf pointsOf_;
    Name name_;
    Finish finish_;
    ProjectionCounts& counts_;
    std::vector<Record> filling_;
    std::size_t fillingVertices_ = 0;
    std::vector<Record> inFlight_;
    std::optional<threads::PooledThread> transforming_;
};

// Whether the folder's entry at path is the open file itself.
bool SameFile(const std::shared_ptr<const FileDescriptor>& file, const fs::path& path) {
    struct stat open {}, entry {};
    return file && ::fstat(file->Get(), &open) == 0 && ::lstat(path.c_str(), &entry) == 0 &&
           open.st_dev == entry.st_dev && open.st_ino == entry.st_ino;
}

// A count in full, or in powers of ten where it goes beyond any integer.
std::string CountText(double count) {
    if (count < 1e15) return std::to_string(static_cast<std::uint64_t>(count));
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", count);
    return text;
}

// The vertices an arc may have once densified: what a run holds, and what an
// arc record of the output's precision holds as our reader reads it back.
double LargestDensifiedArc(coverage::Precision output) {
    const double record = (static_cast<double>(coverage::RecordFileReader::kLargestRecordBytes) - kArcFixedBytes) /
                          (2.0 * static_cast<double>(coverage::CoordinateSize(output)));
    return std::min(kLargestDensifiedArc, std::floor(record));
}

// The vertices the arc will have once densified; raises EngineError when more than largest.
std::size_t CheckDensified(const coverage::ArcRecord& arc, double distance, double largest, const fs::path& file) {
    const double count = coverage::DensifiedVertices(arc.vertices, distance);
    if (!(count <= largest)) {
        throw EngineError("Project: DENSIFY " + prj::ProjNumber(distance) + " would give arc " +
                          std::to_string(arc.number) + " of " + file.string() + " " + CountText(count) +
                          " vertices, more than the " + CountText(largest) +
                          " an arc may have: choose a larger distance.");
    }
    return static_cast<std::size_t>(count);
}

// The records of a tolerance file: tol.adf without a header, or par.adf after its own.
struct ToleranceFile {
    coverage::Precision precision = coverage::Precision::Single;
    std::vector<coverage::ToleranceRecord> records;
    std::optional<std::string> damage;  // what is wrong with the file, when anything is
};

ToleranceFile ReadTolerances(const coverage::CoverageFolder& input) {
    const fs::path& file = *input.tolerances;
    const std::vector<std::uint8_t> bytes = coverage::ReadHeaderlessFile(input.Open(file), file, kLargestToleranceFile);
    ToleranceFile tolerances;
    const bool isDouble = coverage::IsDoubleTolerances(bytes);
    tolerances.precision = isDouble ? coverage::Precision::Double : coverage::Precision::Single;
    const std::size_t start = isDouble ? adf::kFileHeaderBytes : 0;
    const std::size_t size = coverage::ToleranceRecordBytes(tolerances.precision);
    if (bytes.size() < start) {
        tolerances.damage = "is cut short: " + std::to_string(bytes.size()) + " bytes, less than its header";
        return tolerances;
    }
    for (std::size_t offset = start; offset + size <= bytes.size(); offset += size) {
        coverage::RecordBytes record(std::span<const std::uint8_t>(bytes.data() + offset, size),
                                     "tolerance " + std::to_string(tolerances.records.size() + 1) + " of " + file.string());
        tolerances.records.push_back(coverage::DecodeTolerance(record, tolerances.precision));
    }
    if ((bytes.size() - start) % size != 0) {
        tolerances.damage = "ends inside a record: its " + std::to_string(bytes.size() - start) +
                            " bytes of records are not whole records of " + std::to_string(size) + " bytes";
    }
    return tolerances;
}

// A first pass over arc.adf: every arc densified must stay within what is held.
void CheckDensify(const coverage::CoverageFolder& input, double distance, coverage::Precision output) {
    const double largest = LargestDensifiedArc(output);
    coverage::RecordFileReader reader(input.Open(*input.arcs), *input.arcs);
    std::int32_t number = 0;
    while (auto bytes = reader.Next(number)) {
        CheckDensified(coverage::DecodeArc(number, *bytes, reader.FilePrecision()), distance, largest, *input.arcs);
    }
}

// What a run reads record by record, in bytes: the measure of its progress.
double BytesToRead(const coverage::CoverageFolder& input, const std::vector<coverage::TableCopy>& tables) {
    double bytes = 0;
    const auto add = [&bytes](const fs::path& file) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec) bytes += static_cast<double>(size);
    };
    for (const auto& file : {input.arcs, input.polygons, input.centroids, input.labels, input.annotation}) {
        if (file) add(*file);
    }
    for (const auto& named : input.regions) add(named.second);
    for (const auto& named : input.subclasses) add(named.second);
    for (const coverage::TableCopy& table : tables) bytes += static_cast<double>(table.Source().dataBytes);
    return bytes;
}

}  // namespace

void CoverProjection::CheckBeforeWriting(const coverage::CoverageFolder& input, const LineShapingOptions& shaping,
                                         coverage::Precision output, MessageList& out) {
    if (!input.arcs && (input.polygons || !input.regions.empty())) {
        const fs::path& polygons = input.polygons ? *input.polygons : input.regions.front().second;
        throw EngineError("Project: the coverage " + input.folder.string() + " has polygons (" + polygons.string() +
                          ") but no arc.adf, the arcs they are made of.");
    }
    if (input.tolerances) {
        const ToleranceFile tolerances = ReadTolerances(input);
        if (tolerances.damage) {
            out.Add(std::string(kWarningPrefix) + "the tolerance file " + input.tolerances->string() + " " +
                    *tolerances.damage + "; " + std::to_string(tolerances.records.size()) +
                    " whole records are copied.");
        }
    }
    if (shaping.densify && input.arcs) CheckDensify(input, *shaping.densify, output);
}

CoverProjection::CoverProjection(const coverage::CoverageFolder& input, std::vector<coverage::TableCopy> tables,
                                 CoverBatchTransform& transform, coverage::CoverageWriter& writer)
    : input_(input), tables_(std::move(tables)), transform_(transform), writer_(writer) {}

void CoverProjection::TellProgress(const ProgressSink& sink, double share) {
    progress_ = WorkProgress(sink, BytesToRead(input_, tables_), share);
}

void CoverProjection::Run() {
    ProjectArcs();
    if (input_.polygons) ProjectPolygons(*input_.polygons, {});
    for (const auto& [region, file] : input_.regions) ProjectPolygons(file, region);
    if (input_.centroids) ProjectCentroids();
    if (input_.labels) ProjectLabels();
    if (input_.annotation) ProjectAnnotation(*input_.annotation, {});
    for (const auto& [subclass, file] : input_.subclasses) ProjectAnnotation(file, subclass);
    if (input_.tolerances) CopyTolerances();
    CopyOtherFiles();
    for (const coverage::TableCopy& table : tables_) CheckRecordsOf(table);
    for (coverage::TableCopy& table : tables_) CopyTable(table);
}

void CoverProjection::FinishArc(coverage::ArcRecord& arc) {
    const std::size_t index = static_cast<std::size_t>(arc.number);
    if (arcBoxes_.size() <= index) arcBoxes_.resize(index + 1), arcLengths_.resize(index + 1), arcPresent_.resize(index + 1);
    arcPresent_[index] = true;
    Box box;
    for (const Point& p : arc.vertices) box.Add(p);
    arcBoxes_[index] = box;
    arcLengths_[index] = coverage::LineLength(arc.vertices);
    extent_.Add(box);
    if (measures_) measures_->AddArc(arc, "arc " + std::to_string(arc.number) + " of " + input_.arcs->string());
    writer_.WriteArc(arc);
    ++counts_.arcs;
}

void CoverProjection::ProjectArcs() {
    if (!input_.arcs) return;
    coverage::RecordFileReader reader(input_.Open(*input_.arcs), *input_.arcs);
    const coverage::Precision precision = reader.FilePrecision();
    const std::size_t largest = reader.DataBytes() / kSmallestArcBytes;
    if (input_.polygons) {
        const coverage::RecordFileReader polygons(input_.Open(*input_.polygons), *input_.polygons);
        measures_ = std::make_unique<coverage::PolygonMeasures>(
            static_cast<std::int64_t>(polygons.DataBytes() / kSmallestPolygonBytes));
    }
    const std::optional<double> densify = transform_.Shaping().densify;
    const double largestDensified = LargestDensifiedArc(writer_.OutputPrecision());
    const auto name = [&](const coverage::ArcRecord& arc) {
        return "arc " + std::to_string(arc.number) + " of " + input_.arcs->string();
    };
    BatchPipeline<coverage::ArcRecord> pipeline(
        transform_, true, [](coverage::ArcRecord& arc) -> std::vector<Point>& { return arc.vertices; }, name,
        [this](coverage::ArcRecord& arc) { FinishArc(arc); }, counts_);
    std::int32_t number = 0;
    while (auto bytes = reader.Next(number)) {
        progress_.Add(static_cast<double>(bytes->Remaining()));
        coverage::ArcRecord arc = coverage::DecodeArc(number, *bytes, precision);
        IndexOf(number, largest, name(arc));
        // Checked again here: the first pass read the file as it was then.
        const std::size_t held = densify ? CheckDensified(arc, *densify, largestDensified, *input_.arcs) : arc.vertices.size();
        pipeline.Add(std::move(arc), held);
    }
    pipeline.Close();
}

Box CoverProjection::BoxOfArcs(const coverage::PolygonRecord& polygon) const {
    Box box;
    for (const coverage::PolygonArc& entry : polygon.arcs) {
        const std::int64_t arc = entry.arc < 0 ? -std::int64_t{entry.arc} : entry.arc;
        if (arc > 0 && static_cast<std::uint64_t>(arc) < arcBoxes_.size()) box.Add(arcBoxes_[static_cast<std::size_t>(arc)]);
    }
    return box;
}

void CoverProjection::CheckArcsOf(const coverage::PolygonRecord& polygon, const fs::path& file) const {
    for (const coverage::PolygonArc& entry : polygon.arcs) {
        const std::int64_t arc = entry.arc < 0 ? -std::int64_t{entry.arc} : entry.arc;
        if (arc == 0 || (static_cast<std::uint64_t>(arc) < arcPresent_.size() && arcPresent_[static_cast<std::size_t>(arc)])) {
            continue;
        }
        throw EngineError("Project: polygon " + std::to_string(polygon.number) + " of " + file.string() + " names arc " +
                          std::to_string(arc) + ", which " + input_.arcs->string() + " does not hold.");
    }
}

// Every polygon an arc borders is one of pal.adf's.
void CoverProjection::CheckBorderedPolygons() const {
    if (!measures_ || measures_->LargestBordered() <= largestPolygon_) return;
    throw EngineError("Project: " + measures_->LargestBorderedBy() + " borders polygon " +
                      std::to_string(measures_->LargestBordered()) + ", which " + input_.polygons->string() +
                      " does not hold (its highest is " + std::to_string(largestPolygon_) + ").");
}

void CoverProjection::ProjectPolygons(const fs::path& file, const std::string& region) {
    coverage::RecordFileReader reader(input_.Open(file), file);
    const coverage::Precision precision = reader.FilePrecision();
    std::int32_t number = 0;
    while (auto bytes = reader.Next(number)) {
        progress_.Add(static_cast<double>(bytes->Remaining()));
        coverage::PolygonRecord polygon = coverage::DecodePolygon(number, *bytes, precision);
        CheckArcsOf(polygon, file);
        if (region.empty()) ++polygonRecords_, largestPolygon_ = std::max<std::int64_t>(largestPolygon_, number);
        Box box = BoxOfArcs(polygon);
        if (box.Empty() && !polygon.box.Empty()) {
            // No arc bounds it (a damaged or partial coverage): its old corners moved.
            const std::string what = "polygon " + std::to_string(number) + " of " + file.string();
            box = Box{};
            box.Add(transform_.Apply(Point{polygon.box.xmin, polygon.box.ymin}, what));
            box.Add(transform_.Apply(Point{polygon.box.xmax, polygon.box.ymax}, what));
        }
        polygon.box = box;
        writer_.WritePolygon(polygon, region);
        if (region.empty() && number != 1) ++counts_.polygons;
    }
    if (region.empty()) CheckBorderedPolygons();
}

// Points go through the transformation in batches too, each with its record.
template <typename Record>
struct WithPoints {
    Record record;
    std::vector<Point> points;
};

void CoverProjection::ProjectCentroids() {
    coverage::RecordFileReader reader(input_.Open(*input_.centroids), *input_.centroids);
    const coverage::Precision precision = reader.FilePrecision();
    using Centroid = WithPoints<coverage::CentroidRecord>;
    BatchPipeline<Centroid> pipeline(
        transform_, false, [](Centroid& c) -> std::vector<Point>& { return c.points; },
        [&](const Centroid& c) { return "centroid " + std::to_string(c.record.number) + " of " + input_.centroids->string(); },
        [&](Centroid& c) {
            c.record.point = c.points.front();
            writer_.WriteCentroid(c.record);
            ++counts_.centroids;
        },
        counts_);
    std::int32_t number = 0;
    while (auto bytes = reader.Next(number)) {
        progress_.Add(static_cast<double>(bytes->Remaining()));
        Centroid centroid{coverage::DecodeCentroid(number, *bytes, precision), {}};
        centroid.points = {centroid.record.point};
        pipeline.Add(std::move(centroid));
    }
    pipeline.Close();
}

void CoverProjection::ProjectLabels() {
    coverage::RecordFileReader reader(input_.Open(*input_.labels), *input_.labels);
    const coverage::Precision precision = reader.FilePrecision();
    using Label = WithPoints<coverage::LabelRecord>;
    BatchPipeline<Label> pipeline(
        transform_, false, [](Label& l) -> std::vector<Point>& { return l.points; },
        [&](const Label& l) { return "label " + std::to_string(l.record.userId) + " of " + input_.labels->string(); },
        [&](Label& l) {
            std::copy(l.points.begin(), l.points.end(), l.record.points.begin());
            extent_.Add(l.record.points.front());
            writer_.WriteLabel(l.record);
            ++counts_.labels;
        },
        counts_);
    while (auto bytes = reader.NextFixed(coverage::LabelRecordBytes(precision))) {
        progress_.Add(static_cast<double>(bytes->Remaining()));
        Label label{coverage::DecodeLabel(*bytes, precision), {}};
        label.points.assign(label.record.points.begin(), label.record.points.end());
        pipeline.Add(std::move(label));
    }
    pipeline.Close();
}

void CoverProjection::ProjectAnnotation(const fs::path& file, const std::string& subclass) {
    coverage::RecordFileReader reader(input_.Open(file), file);
    const coverage::Precision precision = reader.FilePrecision();
    BatchPipeline<coverage::AnnotationRecord> pipeline(
        transform_, false, [](coverage::AnnotationRecord& a) -> std::vector<Point>& { return a.vertices; },
        [&](const coverage::AnnotationRecord& a) { return "annotation " + std::to_string(a.number) + " of " + file.string(); },
        [&](coverage::AnnotationRecord& a) {
            writer_.WriteAnnotation(a, subclass);
            ++counts_.annotations;
        },
        counts_);
    std::int32_t number = 0;
    while (auto bytes = reader.Next(number)) {
        progress_.Add(static_cast<double>(bytes->Remaining()));
        pipeline.Add(coverage::DecodeAnnotation(number, *bytes, precision));
    }
    pipeline.Close();
}

// Whole records only; CheckBeforeWriting has said what else the file holds.
void CoverProjection::CopyTolerances() { writer_.WriteTolerances(ReadTolerances(input_).records); }

// Files no record describes go over as they are, except the tables' data
// files, which are rewritten with the tables, and files of the names the
// tables are written to (a pat.adf left over beside a PAT kept in info/).
void CoverProjection::CopyOtherFiles() {
    for (const auto& other : input_.others) {
        const bool isTableData = std::any_of(tables_.begin(), tables_.end(), [&](const coverage::TableCopy& table) {
            return SameFile(table.Source().data, other.second) || table.FileName() == other.first;
        });
        if (!isTableData) writer_.CopyFile(input_.Open(other.second), other.second, other.first);
    }
}

// The coverage's PAT holds a record for each polygon (each label of a
// coverage without polygons), its AAT one for each arc, in their order.
void CoverProjection::CheckRecordsOf(const coverage::TableCopy& table) const {
    std::int64_t expected = 0;
    std::string what;
    if (table.Kind() == "PAT" && table.FileName() == "pat.adf") {
        expected = input_.polygons ? polygonRecords_ : counts_.labels;
        what = input_.polygons ? "polygons in " + input_.polygons->string()
                               : "labels" + (input_.labels ? " in " + input_.labels->string() : std::string());
    } else if (table.Kind() == "AAT" && table.FileName() == "aat.adf") {
        expected = counts_.arcs;
        what = "arcs" + (input_.arcs ? " in " + input_.arcs->string() : std::string());
    } else {
        return;
    }
    if (table.StoredRecords() == expected) return;
    throw EngineError("Project: the table " + table.Source().table.name + " holds " +
                      std::to_string(table.StoredRecords()) + " records (" + table.Source().dataFile.string() +
                      "), and the coverage has " + std::to_string(expected) + " " + what + ": one record each.");
}

void CoverProjection::CopyTable(coverage::TableCopy& table) {
    std::vector<std::uint8_t> encoded;
    std::int64_t recordNumber = 0;
    table.ReadRecords([&](std::span<const std::uint8_t> stored) {
        progress_.Add(static_cast<double>(stored.size()));
        coverage::TableRecord record = table.Decode(stored);
        Recompute(table, ++recordNumber, record);
        table.Encode(record, encoded);
        writer_.AppendTableRecord(table.FileName(), encoded);
    });
}

void CoverProjection::Recompute(coverage::TableCopy& table, std::int64_t recordNumber, coverage::TableRecord& record) {
    const auto set = [&](const char* field, double value) {
        if (const auto index = table.Field(field)) record[*index].number = value;
    };
    const auto get = [&](const char* field) -> std::optional<double> {
        if (const auto index = table.Field(field)) return record[*index].number;
        return std::nullopt;
    };
    const std::string& kind = table.Kind();
    if (kind == "BND" && recordNumber == 1) {
        Box box = extent_;
        if (box.Empty()) {
            // Nothing but the bounds to go by: their corners moved.
            const std::string what = "the bounds of " + input_.folder.string();
            box.Add(transform_.Apply(Point{get("XMIN").value_or(0), get("YMIN").value_or(0)}, what));
            box.Add(transform_.Apply(Point{get("XMAX").value_or(0), get("YMAX").value_or(0)}, what));
        }
        set("XMIN", box.xmin), set("YMIN", box.ymin), set("XMAX", box.xmax), set("YMAX", box.ymax);
    } else if (kind == "TIC") {
        const auto x = get("XTIC"), y = get("YTIC");
        if (x && y) {
            const Point tic = transform_.Apply(Point{*x, *y}, "tic " + std::to_string(recordNumber) + " of " +
                                                                  input_.folder.string());
            set("XTIC", tic.x), set("YTIC", tic.y);
        }
    } else if (kind == "PAT" && measures_ && table.FileName() == "pat.adf") {
        const coverage::PolygonMeasures::Measures measures = measures_->Of(recordNumber);
        set("AREA", measures.area), set("PERIMETER", measures.perimeter);
    } else if (kind == "AAT" && table.FileName() == "aat.adf") {
        const double length = static_cast<std::uint64_t>(recordNumber) < arcLengths_.size()
                                  ? arcLengths_[static_cast<std::size_t>(recordNumber)]
                                  : 0.0;
        set("LENGTH", length);
    }
}

}  // namespace vel
