/*
 * Adds vertices to a line, thins them out or measures its length, all on a vector of points in
 * memory with no state kept between calls. DensifiedVertices and Densify both take their split
 * counts from Parts, so the space Densify reserves matches the vertices it pushes. Generalize
 * marks the vertices to keep first and compacts the vector in place afterwards.
 */
#include "platform/engine/coverage/LineShaping.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/coverage/CompensatedSum.h"

namespace vel::coverage {
namespace {

// Coordinates are far from overflowing: the plain square root is several times faster than hypot.
double Distance(const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Distance of p from the segment a-b.
double DistanceFromSegment(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    // Happens for a closed line, whose first and last vertex coincide; the division below would be
    // by zero.
    if (squared == 0) return Distance(p, a);
    // Clamping to 0..1 measures a point beyond an end to that end: for a (0,0), b (10,0) and p
    // (13,4), t is 1.3, becomes 1, and the distance is 5.
    const double t = std::fmax(0.0, std::fmin(1.0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared));
    return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// The equal parts a segment is split into; 1 for a segment that is not
// longer than the distance (or whose length is no number).
double Parts(const Point& a, const Point& b, double maxLength) {
    // A segment of length 10 with maxLength 4 gives ceil(2.5) = 3 parts.
    const double parts = std::ceil(Distance(a, b) / maxLength);
    return parts > 1 ? parts : 1;
}

}  // namespace

double DensifiedVertices(const std::vector<Point>& line, double maxLength) {
    if (line.size() < 2 || !(maxLength > 0)) return static_cast<double>(line.size());
    double count = 1;
    for (std::size_t i = 1; i < line.size(); ++i) count += Parts(line[i - 1], line[i], maxLength);
    return count;
}

void Densify(std::vector<Point>& line, double maxLength) {
    if (line.size() < 2 || !(maxLength > 0)) return;
    const double count = DensifiedVertices(line, maxLength);
    // Callers refuse a distance that would make more vertices than they hold.
    if (!(count < static_cast<double>(std::vector<Point>().max_size()))) throw std::length_error("a densified line");
    std::vector<Point> dense;
    dense.reserve(static_cast<std::size_t>(count));
    dense.push_back(line.front());
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point& a = line[i - 1];
        const Point& b = line[i];
        const double parts = Parts(a, b, maxLength);
        for (double k = 1; k < parts; ++k) {
            dense.push_back({a.x + (b.x - a.x) * k / parts, a.y + (b.y - a.y) * k / parts});
        }
        // The original vertex is pushed itself, not computed, so it keeps its exact coordinates;
        // the loop above adds only the parts - 1 points between.
        dense.push_back(b);
    }
    line = std::move(dense);
}

void Generalize(std::vector<Point>& line, double tolerance) {
    if (line.size() < 3 || !(tolerance > 0)) return;
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, line.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = -1;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double d = DistanceFromSegment(line[i], line[first], line[last]);
            if (d > farthest) farthest = d, at = i;
        }
        // Neighbouring vertices leave farthest at -1, which ends the splitting. A vertex exactly
        // at the tolerance is dropped.
        if (farthest > tolerance) {
            keep[at] = true;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // kept never passes i, so no vertex is overwritten before it is read.
        if (keep[i]) line[kept++] = line[i];
    }
    line.resize(kept);
}

double LineLength(const std::vector<Point>& line) {
    CompensatedSum length;
    for (std::size_t i = 1; i < line.size(); ++i) length.Add(Distance(line[i - 1], line[i]));
    return length.Value();
}

}  // namespace vel::coverage
