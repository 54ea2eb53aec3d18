/*
 * Turns the records of coverage files into structs and back, one Decode and one Encode function
 * for each kind. A decoder reads its fields one after another from the record's bytes, so the
 * order of its statements is the file layout, and the matching encoder must append in that same
 * order. Arcs, polygons, centroids and annotation have a variable length: their encoders begin
 * with StartRecord and end with FinishRecord, which fills in the length. Labels and tolerances are
 * written without number or length. Each encoder clears the buffer it is given, so one buffer can
 * serve many records.
 */
#include "platform/engine/coverage/CoverageRecords.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vel::coverage {
namespace {

constexpr std::size_t kAnnotationFixedBytes = 112;  // after the number and length words, up to the heights
constexpr std::size_t kAnnotationTrailerBytes = 8;

// Rounds up to a multiple of four: 5 characters take 8 bytes, 4 take 4 and none take none.
std::size_t PaddedTextLength(std::size_t characters) { return (characters + 3) / 4 * 4; }

// Starts a record: its number and a length word filled in by FinishRecord.
void StartRecord(std::vector<std::uint8_t>& out, std::int32_t number) {
    // The record must begin at byte 0 of the buffer, since FinishRecord writes the length at byte
    // 4 and leaves out the first 8 bytes when it counts.
    out.clear();
    AppendInt32(out, number);
    AppendInt32(out, 0);
}

// The length is in 16-bit words and leaves out the number and the length word themselves, so it
// can be known only once everything is appended. A single-precision arc of two vertices has 24
// bytes of numbers and 16 of coordinates: 40 bytes, written as 20. An odd payload gets a zero byte
// first, so that no half word is lost.
void FinishRecord(std::vector<std::uint8_t>& out, const char* what) {
    const std::size_t payload = out.size() - 8;
    if (payload % 2 != 0) out.push_back(0);
    const std::size_t words = (out.size() - 8) / 2;
    if (words > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw EngineError(std::string("a ") + what + " record is too long for the coverage layout");
    }
    adf::PutBigEndian(std::span<std::uint8_t>(out), 4, static_cast<std::int32_t>(words));
}

// Refuses a count that would turn negative or wrap when narrowed to the 32 bits the record has for
// it.
std::int32_t CountOf(std::size_t count, const char* what) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw EngineError(std::string("too many ") + what + " for one record of the coverage layout");
    }
    return static_cast<std::int32_t>(count);
}

// Widened by llabs because the lowest 32-bit number has no positive counterpart in 32 bits. A
// count of -3 gives 3.
std::size_t AbsoluteCount(std::int32_t count) { return static_cast<std::size_t>(std::llabs(count)); }

}  // namespace

ArcRecord DecodeArc(std::int32_t number, RecordBytes bytes, Precision precision) {
    ArcRecord arc;
    arc.number = number;
    arc.userId = bytes.Int32();
    arc.fromNode = bytes.Int32();
    arc.toNode = bytes.Int32();
    arc.leftPolygon = bytes.Int32();
    arc.rightPolygon = bytes.Int32();
    // Count is told the bytes one vertex takes, an x and a y, and is asked before the vector is
    // sized.
    const std::size_t count = bytes.Count(bytes.Int32(), 2 * CoordinateSize(precision), "vertices");
    arc.vertices.resize(count);
    for (Point& vertex : arc.vertices) vertex = bytes.Pair(precision);
    return arc;
}

PolygonRecord DecodePolygon(std::int32_t number, RecordBytes bytes, Precision precision) {
    PolygonRecord polygon;
    polygon.number = number;
    polygon.box.xmin = bytes.Coordinate(precision);
    polygon.box.ymin = bytes.Coordinate(precision);
    polygon.box.xmax = bytes.Coordinate(precision);
    polygon.box.ymax = bytes.Coordinate(precision);
    // Each entry is three 32-bit numbers, hence 12 bytes.
    const std::size_t count = bytes.Count(bytes.Int32(), 12, "arcs");
    polygon.arcs.resize(count);
    for (PolygonArc& entry : polygon.arcs) {
        entry.arc = bytes.Int32();
        entry.node = bytes.Int32();
        entry.adjacentPolygon = bytes.Int32();
    }
    return polygon;
}

CentroidRecord DecodeCentroid(std::int32_t number, RecordBytes bytes, Precision precision) {
    CentroidRecord centroid;
    centroid.number = number;
    centroid.point = bytes.Pair(precision);
    const std::size_t count = bytes.Count(bytes.Int32(), 4, "labels");
    centroid.labels.resize(count);
    for (std::int32_t& label : centroid.labels) label = bytes.Int32();
    return centroid;
}

AnnotationRecord DecodeAnnotation(std::int32_t number, RecordBytes bytes, Precision precision) {
    AnnotationRecord annotation;
    annotation.number = number;
    annotation.userId = bytes.Int32();
    annotation.level = bytes.Int32();
    // The marker is kept as four raw bytes and not read as a number, so it is written back
    // unchanged.
    const auto marker = bytes.Take(4);
    std::copy(marker.begin(), marker.end(), annotation.marker.begin());
    annotation.symbol = bytes.Int32();
    annotation.positionCount = bytes.Int32();
    annotation.unknown = bytes.Int32();
    // Held until the text is reached: the arrow count, the justification and the heights come
    // between the text's length and the text.
    const std::int32_t characters = bytes.Int32();
    annotation.arrowCount = bytes.Int32();
    const auto justification = bytes.Take(annotation.justification.size());
    std::copy(justification.begin(), justification.end(), annotation.justification.begin());
    for (double& height : annotation.heights) height = bytes.Coordinate(precision);
    // The text is stored padded, so the padded length is taken to land on the first vertex, but
    // only the counted characters are kept. For 5 characters, 8 bytes are taken and 3 dropped.
    const std::size_t length = PaddedTextLength(bytes.Count(characters, 1, "characters"));
    const auto text = bytes.Take(length);
    annotation.text.assign(text.begin(), text.begin() + characters);
    // Either count may be negative; the vertices stored are the sum of their sizes, so 2 and -3
    // mean 5. The record keeps the signs, and EncodeAnnotation writes them back.
    const std::size_t vertices = AbsoluteCount(annotation.positionCount) + AbsoluteCount(annotation.arrowCount);
    annotation.vertices.resize(bytes.Count(static_cast<std::int64_t>(vertices), 2 * CoordinateSize(precision), "vertices"));
    for (Point& vertex : annotation.vertices) vertex = bytes.Pair(precision);
    // The 8 bytes that EncodeAnnotation adds after the vertices are left unread.
    return annotation;
}

// Takes no number, unlike the decoders above, because a label record does not carry one.
LabelRecord DecodeLabel(RecordBytes bytes, Precision precision) {
    LabelRecord label;
    label.userId = bytes.Int32();
    label.polygon = bytes.Int32();
    for (Point& point : label.points) point = bytes.Pair(precision);
    return label;
}

ToleranceRecord DecodeTolerance(RecordBytes bytes, Precision precision) {
    ToleranceRecord tolerance;
    tolerance.index = bytes.Int32();
    tolerance.flag = bytes.Int32();
    tolerance.value = bytes.Coordinate(precision);
    return tolerance;
}

void EncodeArc(const ArcRecord& arc, Precision precision, std::vector<std::uint8_t>& out) {
    StartRecord(out, arc.number);
    for (std::int32_t value : {arc.userId, arc.fromNode, arc.toNode, arc.leftPolygon, arc.rightPolygon}) {
        AppendInt32(out, value);
    }
    AppendInt32(out, CountOf(arc.vertices.size(), "vertices"));
    // Sized once: arcs hold most of a coverage's bytes.
    const std::size_t size = CoordinateSize(precision);
    // The vertices start at byte 32, after the number, the length and six more numbers. In single
    // precision the first x is at 32, its y at 36 and the next vertex at 40; in double precision
    // these are 32, 40 and 48.
    std::size_t offset = out.size();
    out.resize(offset + arc.vertices.size() * 2 * size);
    // Taken after the resize, which can move the buffer and would leave an earlier span pointing
    // at freed memory.
    const std::span<std::uint8_t> bytes(out);
    for (const Point& vertex : arc.vertices) {
        if (precision == Precision::Single) {
            // Narrowing to float drops digits, so a vertex read back from single precision can
            // differ slightly from the one given.
            adf::PutBigEndian(bytes, offset, static_cast<float>(vertex.x));
            adf::PutBigEndian(bytes, offset + size, static_cast<float>(vertex.y));
        } else {
            adf::PutBigEndian(bytes, offset, vertex.x);
            adf::PutBigEndian(bytes, offset + size, vertex.y);
        }
        offset += 2 * size;
    }
    FinishRecord(out, "arc");
}

void EncodePolygon(const PolygonRecord& polygon, Precision precision, std::vector<std::uint8_t>& out) {
    StartRecord(out, polygon.number);
    // The corners go out in the order DecodePolygon reads them: both minima, then both maxima.
    for (double value : {polygon.box.xmin, polygon.box.ymin, polygon.box.xmax, polygon.box.ymax}) {
        AppendCoordinate(out, value, precision);
    }
    AppendInt32(out, CountOf(polygon.arcs.size(), "arcs"));
    for (const PolygonArc& entry : polygon.arcs) {
        AppendInt32(out, entry.arc);
        AppendInt32(out, entry.node);
        AppendInt32(out, entry.adjacentPolygon);
    }
    FinishRecord(out, "polygon");
}

void EncodeCentroid(const CentroidRecord& centroid, Precision precision, std::vector<std::uint8_t>& out) {
    StartRecord(out, centroid.number);
    AppendPair(out, centroid.point, precision);
    AppendInt32(out, CountOf(centroid.labels.size(), "labels"));
    for (std::int32_t label : centroid.labels) AppendInt32(out, label);
    FinishRecord(out, "centroid");
}

void EncodeAnnotation(const AnnotationRecord& annotation, Precision precision, std::vector<std::uint8_t>& out) {
    // Checked before StartRecord, so a mismatch leaves the caller's buffer as it was. Written
    // anyway, such a record would make DecodeAnnotation expect a different number of vertices than
    // it holds.
    const std::size_t vertices = AbsoluteCount(annotation.positionCount) + AbsoluteCount(annotation.arrowCount);
    if (vertices != annotation.vertices.size()) {
        throw EngineError("annotation " + std::to_string(annotation.number) + " has " +
                          std::to_string(annotation.vertices.size()) + " vertices for " + std::to_string(vertices) +
                          " counted");
    }
    StartRecord(out, annotation.number);
    AppendInt32(out, annotation.userId);
    AppendInt32(out, annotation.level);
    out.insert(out.end(), annotation.marker.begin(), annotation.marker.end());
    AppendInt32(out, annotation.symbol);
    AppendInt32(out, annotation.positionCount);
    AppendInt32(out, annotation.unknown);
    // The count is of the text without its padding, which is how DecodeAnnotation knows where the
    // text ends.
    AppendInt32(out, CountOf(annotation.text.size(), "characters"));
    AppendInt32(out, annotation.arrowCount);
    out.insert(out.end(), annotation.justification.begin(), annotation.justification.end());
    for (double height : annotation.heights) AppendCoordinate(out, height, precision);
    out.insert(out.end(), annotation.text.begin(), annotation.text.end());
    // Fills up with spaces to the padded length: 3 of them after 5 characters.
    out.resize(out.size() + PaddedTextLength(annotation.text.size()) - annotation.text.size(), ' ');
    for (const Point& vertex : annotation.vertices) AppendPair(out, vertex, precision);
    // Added before FinishRecord, so the trailer is part of the record's length.
    out.resize(out.size() + kAnnotationTrailerBytes, 0);
    static_assert(kAnnotationFixedBytes == 4 * 7 + 4 + 80);
    FinishRecord(out, "annotation");
}

// No StartRecord or FinishRecord here: the bytes begin with the user id, as DecodeLabel expects.
void EncodeLabel(const LabelRecord& label, Precision precision, std::vector<std::uint8_t>& out) {
    out.clear();
    AppendInt32(out, label.userId);
    AppendInt32(out, label.polygon);
    for (const Point& point : label.points) AppendPair(out, point, precision);
}

// Like a label, written without number or length; the precision changes only the size of the
// value.
void EncodeTolerance(const ToleranceRecord& tolerance, Precision precision, std::vector<std::uint8_t>& out) {
    out.clear();
    AppendInt32(out, tolerance.index);
    AppendInt32(out, tolerance.flag);
    AppendCoordinate(out, tolerance.value, precision);
}

}  // namespace vel::coverage
