#include "platform/engine/coverage/PolygonMeasures.h"

#include "platform/engine/EngineError.h"
#include "platform/engine/coverage/LineShaping.h"

namespace vel::coverage {
namespace {

// Twice the area swept between the arc and the origin, as the shoelace sums it.
double SignedArea(const std::vector<Point>& line) {
    double sum = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        sum += line[i - 1].x * line[i].y - line[i].x * line[i - 1].y;
    }
    return sum / 2;
}

}  // namespace

PolygonMeasures::Measures& PolygonMeasures::At(std::int32_t polygon, const std::string& where) {
    if (polygon < 0 || polygon > largest_) {
        throw EngineError(where + " borders polygon " + std::to_string(polygon) + ", which the coverage cannot hold");
    }
    if (polygon > largestBordered_) largestBordered_ = polygon, largestBorderedBy_ = where;
    if (static_cast<std::size_t>(polygon) >= measures_.size()) measures_.resize(static_cast<std::size_t>(polygon) + 1);
    return measures_[static_cast<std::size_t>(polygon)];
}

void PolygonMeasures::AddArc(const ArcRecord& arc, const std::string& where) {
    if (arc.leftPolygon == arc.rightPolygon) return;
    const double area = SignedArea(arc.vertices);
    const double length = LineLength(arc.vertices);
    if (arc.leftPolygon != 0) {
        Measures& left = At(arc.leftPolygon, where);
        left.area += area;
        left.perimeter += length;
    }
    if (arc.rightPolygon != 0) {
        Measures& right = At(arc.rightPolygon, where);
        right.area -= area;
        right.perimeter += length;
    }
}

PolygonMeasures::Measures PolygonMeasures::Of(std::int64_t polygon) const {
    if (polygon < 0 || static_cast<std::uint64_t>(polygon) >= measures_.size()) return {};
    return measures_[static_cast<std::size_t>(polygon)];
}

}  // namespace vel::coverage
