#pragma once
// The AREA and PERIMETER of every polygon, summed from the arcs as they pass:
// an arc adds its signed area to the polygon on its left and takes it from
// the one on its right, and its length to both, unless both sides are the
// same polygon. The outside polygon comes out negative. Two sums per polygon
// are all that is held, each keeping its rounding error, so that a polygon
// far from the origin or bounded by many arcs gets the measures of its own
// vertices to the last digits.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/coverage/CompensatedSum.h"
#include "platform/engine/coverage/CoverageRecords.h"

namespace vel::coverage {

class PolygonMeasures {
public:
    // Polygon numbers above largestPolygon are refused: they cannot be
    // polygons of the coverage, and would make the table grow without bound.
    explicit PolygonMeasures(std::int64_t largestPolygon) : largest_(largestPolygon) {}

    // Raises EngineError naming the arc when a side names an impossible polygon.
    void AddArc(const ArcRecord& arc, const std::string& where);

    struct Measures {
        double area = 0;
        double perimeter = 0;
    };
    // Zero for a polygon no arc bounds.
    Measures Of(std::int64_t polygon) const;

    // The highest polygon number an arc borders, and that arc (as `where`
    // named it), to check against the polygons the coverage holds.
    std::int64_t LargestBordered() const { return largestBordered_; }
    const std::string& LargestBorderedBy() const { return largestBorderedBy_; }

private:
    struct Sums {
        CompensatedSum twiceArea;
        CompensatedSum perimeter;
    };
    Sums& At(std::int32_t polygon, const std::string& where);

    std::int64_t largest_;
    std::vector<Sums> measures_;  // by polygon number
    std::int64_t largestBordered_ = 0;
    std::string largestBorderedBy_;
};

}  // namespace vel::coverage
