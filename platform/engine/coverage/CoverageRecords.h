#pragma once
// The records of the coverage files, decoded from and encoded into their
// stored form in either precision. Numbers (arc, polygon, node, label and
// user numbers) are carried as they are; coordinates are doubles in memory.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/coverage/CoverageTypes.h"
#include "platform/engine/coverage/RecordBytes.h"

namespace vel::coverage {

// arc.adf
struct ArcRecord {
    std::int32_t number = 0;
    std::int32_t userId = 0;
    std::int32_t fromNode = 0;
    std::int32_t toNode = 0;
    std::int32_t leftPolygon = 0;
    std::int32_t rightPolygon = 0;
    std::vector<Point> vertices;
};

// pal.adf (and region .pal files)
struct PolygonArc {
    std::int32_t arc = 0;  // negative: walked against its direction
    std::int32_t node = 0;
    std::int32_t adjacentPolygon = 0;
};
struct PolygonRecord {
    std::int32_t number = 0;
    Box box;
    std::vector<PolygonArc> arcs;
};

// cnt.adf
struct CentroidRecord {
    std::int32_t number = 0;
    Point point;
    std::vector<std::int32_t> labels;
};

// lab.adf: fixed records.
struct LabelRecord {
    std::int32_t userId = 0;
    std::int32_t polygon = 0;
    std::array<Point, 3> points;
};

// txt.adf and the <subclass>.txt files. The fields whose meaning is not
// known are carried through as they are.
struct AnnotationRecord {
    std::int32_t number = 0;
    std::int32_t userId = 0;
    std::int32_t level = 0;
    std::array<std::uint8_t, 4> marker{};  // a float that is always -1e20
    std::int32_t symbol = 0;
    std::int32_t positionCount = 0;  // signed; its size counts
    std::int32_t unknown = 0;
    std::int32_t arrowCount = 0;  // signed; its size counts
    std::array<std::uint8_t, 80> justification{};
    std::array<double, 3> heights{};  // the text height, then two values of unknown use
    std::string text;
    std::vector<Point> vertices;  // the position vertices, then the arrow vertices
};

// tol.adf (single, no header) and par.adf (double).
struct ToleranceRecord {
    std::int32_t index = 0;
    std::int32_t flag = 0;
    double value = 0;
};

// Decoding takes the record's number and the bytes after its number and
// length words; `where` names the record for messages.
ArcRecord DecodeArc(std::int32_t number, RecordBytes bytes, Precision precision);
PolygonRecord DecodePolygon(std::int32_t number, RecordBytes bytes, Precision precision);
CentroidRecord DecodeCentroid(std::int32_t number, RecordBytes bytes, Precision precision);
AnnotationRecord DecodeAnnotation(std::int32_t number, RecordBytes bytes, Precision precision);
LabelRecord DecodeLabel(RecordBytes bytes, Precision precision);
ToleranceRecord DecodeTolerance(RecordBytes bytes, Precision precision);

// Encoding writes the whole record, its number and length words first, into out (cleared).
void EncodeArc(const ArcRecord& arc, Precision precision, std::vector<std::uint8_t>& out);
void EncodePolygon(const PolygonRecord& polygon, Precision precision, std::vector<std::uint8_t>& out);
void EncodeCentroid(const CentroidRecord& centroid, Precision precision, std::vector<std::uint8_t>& out);
void EncodeAnnotation(const AnnotationRecord& annotation, Precision precision, std::vector<std::uint8_t>& out);
void EncodeLabel(const LabelRecord& label, Precision precision, std::vector<std::uint8_t>& out);
void EncodeTolerance(const ToleranceRecord& tolerance, Precision precision, std::vector<std::uint8_t>& out);

// Bytes of one label record and one tolerance record.
inline constexpr std::size_t LabelRecordBytes(Precision precision) { return 8 + 6 * CoordinateSize(precision); }
inline constexpr std::size_t ToleranceRecordBytes(Precision precision) { return 8 + CoordinateSize(precision); }

}  // namespace vel::coverage
