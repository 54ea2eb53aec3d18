// Polygon measures summed from arcs far from the origin, where a shoelace sum
// on the coordinates themselves cancels away most digits of a small polygon's
// area: every measure must be the one of its own vertices, to 1e-12.

#include "platform/engine/coverage/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace vel::coverage {
namespace {

using Ring = std::vector<Point>;  // closed: the last vertex is the first

// Twice the signed area, in long double about the ring's first vertex: what
// the vertices enclose, without the cancellation of large coordinates.
long double CarefulTwiceArea(const Ring& ring) {
    long double sum = 0;
    const long double x0 = ring.front().x, y0 = ring.front().y;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        sum += (ring[i].x - x0) * (ring[i + 1].y - y0) - (ring[i + 1].x - x0) * (ring[i].y - y0);
    }
    return sum;
}

long double CarefulLength(const Ring& ring) {
    long double sum = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        sum += std::hypot(static_cast<long double>(ring[i].x) - ring[i - 1].x,
                          static_cast<long double>(ring[i].y) - ring[i - 1].y);
    }
    return sum;
}

// Counter-clockwise, closed.
Ring Circle(Point centre, double radius, int vertices) {
    Ring ring;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / vertices;
        ring.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    ring.push_back(ring.front());
    return ring;
}

// Counter-clockwise, closed, with a vertex halfway along each side.
Ring Rectangle(Point corner, double width, double height) {
    const double x = corner.x, y = corner.y;
    return {{x, y},
            {x + width / 2, y},
            {x + width, y},
            {x + width, y + height / 2},
            {x + width, y + height},
            {x + width / 2, y + height},
            {x, y + height},
            {x, y + height / 2},
            {x, y}};
}

// The ring cut into arcs with the polygon on their left, the other on their right.
void AddRing(PolygonMeasures& measures, const Ring& ring, int arcs, std::int32_t left, std::int32_t right) {
    const std::size_t step = (ring.size() - 1 + arcs - 1) / arcs;
    for (std::size_t start = 0; start + 1 < ring.size(); start += step) {
        ArcRecord arc;
        arc.leftPolygon = left, arc.rightPolygon = right;
        const std::size_t end = std::min(start + step, ring.size() - 1);
        arc.vertices.assign(ring.begin() + static_cast<std::ptrdiff_t>(start), ring.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        measures.AddArc(arc, "arc");
    }
}

struct MeasuresCase {
    const char* name;
    Ring outer;           // polygon 2, the outside polygon 1 around it
    Ring island;          // polygon 3 inside polygon 2; none when empty
    int arcsPerRing;
};

void PrintTo(const MeasuresCase& c, std::ostream* os) { *os << c.name; }

class PolygonMeasuresTest : public ::testing::TestWithParam<MeasuresCase> {};

TEST_P(PolygonMeasuresTest, AreTheMeasuresOfTheVerticesFarFromTheOrigin) {
    const MeasuresCase& c = GetParam();
    PolygonMeasures measures(3);
    AddRing(measures, c.outer, c.arcsPerRing, 2, 1);
    if (!c.island.empty()) AddRing(measures, c.island, c.arcsPerRing, 3, 2);

    const long double outer = CarefulTwiceArea(c.outer) / 2;
    const long double island = c.island.empty() ? 0 : CarefulTwiceArea(c.island) / 2;
    const long double islandLength = c.island.empty() ? 0 : CarefulLength(c.island);
    const struct {
        std::int64_t polygon;
        long double area, perimeter;
    } expected[] = {
        {1, -outer, CarefulLength(c.outer)},
        {2, outer - island, CarefulLength(c.outer) + islandLength},
        {3, island, islandLength},
    };
    for (const auto& e : expected) {
        const PolygonMeasures::Measures got = measures.Of(e.polygon);
        const std::string where = std::string(c.name) + ", polygon " + std::to_string(e.polygon);
        EXPECT_NEAR(got.area, static_cast<double>(e.area), 1e-12 * std::fabs(static_cast<double>(e.area))) << where;
        EXPECT_NEAR(got.perimeter, static_cast<double>(e.perimeter), 1e-12 * static_cast<double>(e.perimeter)) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rings, PolygonMeasuresTest,
    ::testing::Values(
        MeasuresCase{"a_small_rectangle", Rectangle({5123456.789, 9876543.21}, 0.5, 0.75), {}, 4},
        MeasuresCase{"a_finely_drawn_circle", Circle({4300000.1, 7900000.3}, 7, 2000), {}, 3},
        MeasuresCase{"a_field_with_a_pond", Rectangle({712345.678, 5432109.876}, 100, 60),
                     Circle({712395.1, 5432139.2}, 12.5, 360), 2},
        MeasuresCase{"a_ring_of_one_arc", Circle({-0.4, 3e6}, 2, 500), {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vel::coverage
