#include "platform/engine/coverage/PolygonMeasures.h"

#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/LineShaping.h"

namespace vel::coverage {
namespace {

// Twice the area swept between the arc and the origin. About the arc's first
// vertex f it is f x l (l the last vertex), taken exactly, and the shoelace
// sum of the vertices less f, whose terms are of the size of the polygon
// rather than of its coordinates: far from the origin, a sum of the
// coordinates' own products would cancel away the digits of a small area.
CompensatedSum TwiceSignedArea(const std::vector<Point>& line) {
    CompensatedSum sum;
    if (line.size() < 2) return sum;
    const Point& first = line.front();
    sum.AddCrossProduct(first.x, line.back().y, line.back().x, first.y);
    for (std::size_t i = 2; i < line.size(); ++i) {
        const double ax = line[i - 1].x - first.x, ay = line[i - 1].y - first.y;
        const double bx = line[i].x - first.x, by = line[i].y - first.y;
        sum.Add(ax * by - bx * ay);
    }
    return sum;
}

}  // namespace

PolygonMeasures::Sums& PolygonMeasures::At(std::int32_t polygon, const std::string& where) {
    if (polygon < 0 || polygon > largest_) {
        throw EngineError(where + " borders polygon " + std::to_string(polygon) + ", which the coverage cannot hold");
    }
    if (polygon > largestBordered_) largestBordered_ = polygon, largestBorderedBy_ = where;
    if (static_cast<std::size_t>(polygon) >= measures_.size()) measures_.resize(static_cast<std::size_t>(polygon) + 1);
    return measures_[static_cast<std::size_t>(polygon)];
}

void PolygonMeasures::AddArc(const ArcRecord& arc, const std::string& where) {
    if (arc.leftPolygon == arc.rightPolygon) return;
    const CompensatedSum twiceArea = TwiceSignedArea(arc.vertices);
    const double length = LineLength(arc.vertices);
    if (arc.leftPolygon != 0) {
        Sums& left = At(arc.leftPolygon, where);
        left.twiceArea.Add(twiceArea);
        left.perimeter.Add(length);
    }
    if (arc.rightPolygon != 0) {
        Sums& right = At(arc.rightPolygon, where);
        right.twiceArea.Subtract(twiceArea);
        right.perimeter.Add(length);
    }
}

PolygonMeasures::Measures PolygonMeasures::Of(std::int64_t polygon) const {
    if (polygon < 0 || static_cast<std::uint64_t>(polygon) >= measures_.size()) return {};
    const Sums& sums = measures_[static_cast<std::size_t>(polygon)];
    return {sums.twiceArea.Value() / 2, sums.perimeter.Value()};
}

}  // namespace vel::coverage
