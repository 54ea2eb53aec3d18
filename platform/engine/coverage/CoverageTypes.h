#pragma once
// The small value types of the coverage layout: the precision a coverage's
// coordinates are stored in, a point and a bounding box.

#include <algorithm>
#include <cstddef>
#include <limits>

namespace vel::coverage {

enum class Precision { Single, Double };

// Bytes of one stored coordinate.
inline constexpr std::size_t CoordinateSize(Precision precision) { return precision == Precision::Single ? 4 : 8; }
inline constexpr const char* PrecisionName(Precision precision) {
    return precision == Precision::Single ? "single" : "double";
}

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Box {
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();

    bool Empty() const { return xmin > xmax || ymin > ymax; }
    void Add(const Point& p) {
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
    }
    void Add(const Box& other) {
        if (other.Empty()) return;
        Add(Point{other.xmin, other.ymin});
        Add(Point{other.xmax, other.ymax});
    }
};

}  // namespace vel::coverage
