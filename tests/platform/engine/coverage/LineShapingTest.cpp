/*
 * Tests three operations on vertex lists: densifying, which splits long segments, generalizing,
 * which drops vertices within a tolerance, and measuring length. Table cases give the line, the
 * limit and the expected result, and the densify cases also hold the count computed beforehand
 * against the line really made. Separate tests take the count and the length to extremes of
 * distance and vertex number.
 */
#include "platform/engine/coverage/LineShaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vel::coverage {
namespace {

// Gives 0 for a line of fewer than two vertices, as the loop then has no segment to visit.
double LongestSegment(const std::vector<Point>& line) {
    double longest = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        longest = std::max(longest, std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y));
    }
    return longest;
}

struct DensifyCase {
    const char* name;
    std::vector<Point> line;
    double distance;
    std::size_t vertices;
};

class DensifyTest : public ::testing::TestWithParam<DensifyCase> {};

TEST_P(DensifyTest, NoSegmentIsLongerThanTheDistanceAndTheLineStays) {
    const DensifyCase& c = GetParam();
    std::vector<Point> line = c.line;
    EXPECT_EQ(DensifiedVertices(line, c.distance), static_cast<double>(c.vertices)) << "counted before it is made";
    Densify(line, c.distance);
    EXPECT_EQ(line.size(), c.vertices);
    // The tiny allowance covers rounding in the inserted coordinates, while the two ends below
    // must be exactly the originals.
    EXPECT_LE(LongestSegment(line), c.distance * (1 + 1e-12));
    EXPECT_EQ(line.front(), c.line.front());
    EXPECT_EQ(line.back(), c.line.back());
    EXPECT_NEAR(LineLength(line), LineLength(c.line), 1e-9);
}

// A segment becomes as many equal pieces as its length divided by the distance, rounded up: 10 at
// distance 3 gives 4 pieces and so 5 vertices. In the last case the pieces are 3, 1 and 5, plus
// the starting vertex: 10.
INSTANTIATE_TEST_SUITE_P(
    Lines, DensifyTest,
    ::testing::Values(DensifyCase{"short_segments_unchanged", {{0, 0}, {3, 4}, {6, 8}}, 5, 3},
                      DensifyCase{"one_long_segment_split_evenly", {{0, 0}, {10, 0}}, 3, 5},
                      DensifyCase{"a_segment_of_exactly_the_distance_stays", {{0, 0}, {0, 2}}, 2, 2},
                      DensifyCase{"each_segment_on_its_own", {{0, 0}, {10, 0}, {10, 1}, {10, 21}}, 4, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A distance far too small is counted without a vertex being made: the
// count goes far beyond what memory holds, to infinity for a segment of
// infinite length, and a length that is no number adds no vertex.
TEST(DensifiedVerticesTest, AreCountedWhateverTheDistance) {
    const std::vector<Point> metres{{340299.9375, 4100199.75}, {340099.875, 4100200.0}};
    // The segment is about 200.0626562 long, which makes 200062657 pieces and one vertex more; the
    // allowance of 1 absorbs rounding in the division.
    EXPECT_NEAR(DensifiedVertices(metres, 1e-6), 200062658.0, 1.0);
    EXPECT_GT(DensifiedVertices(metres, 1e-300), 1e302);
    EXPECT_EQ(DensifiedVertices({{0, 0}, {HUGE_VAL, 0}}, 1), HUGE_VAL);
    EXPECT_EQ(DensifiedVertices({{0, 0}, {NAN, 0}, {0, 3}}, 1), 3.0);
    EXPECT_EQ(DensifiedVertices({{0, 0}}, 1e-300), 1.0);
}

// A densified line far from the origin: a million equal segments, whose
// lengths added one by one drift by six parts in 1e12.
TEST(LineLengthTest, IsTheLengthOfTheVerticesWhateverTheirNumber) {
    std::vector<Point> line;
    long double careful = 0;
    for (int i = 0; i <= 1000000; ++i) {
        // Both steps are powers of two, so the coordinates are exact in a double and any error
        // comes from the summing alone.
        line.push_back({5123456.5 + 0.0625 * i, 9876543.25 + 0.125 * i});
        if (i > 0) {
            careful += std::hypot(static_cast<long double>(line[i].x) - line[i - 1].x,
                                  static_cast<long double>(line[i].y) - line[i - 1].y);
        }
    }
    // The allowance of one part in 1e12 is tighter than the drift of plain adding, so a simple
    // running sum in double would fail.
    EXPECT_NEAR(LineLength(line), static_cast<double>(careful), 1e-12 * static_cast<double>(careful));
}

struct GeneralizeCase {
    const char* name;
    std::vector<Point> line;
    double tolerance;
    std::vector<Point> kept;
};

class GeneralizeTest : public ::testing::TestWithParam<GeneralizeCase> {};

TEST_P(GeneralizeTest, KeepsTheEndsAndWhatLiesBeyondTheTolerance) {
    const GeneralizeCase& c = GetParam();
    std::vector<Point> line = c.line;
    Generalize(line, c.tolerance);
    // Compared exactly, since vertices that stay must not be moved.
    EXPECT_EQ(line, c.kept);
}

// In the peak case (2, 2) lies 2 from the line between the ends and stays; (1, 1.02) is then only
// about 0.014 from the line between (0, 0) and (2, 2) and goes. The ends of the ring coincide, so
// there is no base line to measure from, yet (4, 4) must stay, and (4, 0), about 2.83 from the
// diagonal, with it.
INSTANTIATE_TEST_SUITE_P(
    Lines, GeneralizeTest,
    ::testing::Values(GeneralizeCase{"collinear_vertices_go", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.1, {{0, 0}, {3, 0}}},
                      GeneralizeCase{"noise_within_the_tolerance_goes",
                                     {{0, 0}, {1, 0.05}, {2, 0}, {3, -0.05}, {4, 0}},
                                     0.1,
                                     {{0, 0}, {4, 0}}},
                      GeneralizeCase{"a_peak_beyond_the_tolerance_stays",
                                     {{0, 0}, {1, 1.02}, {2, 2}, {3, 1}, {4, 0}},
                                     0.1,
                                     {{0, 0}, {2, 2}, {4, 0}}},
                      GeneralizeCase{"two_vertices_are_never_touched", {{0, 0}, {1, 1}}, 100, {{0, 0}, {1, 1}}},
                      GeneralizeCase{"a_closed_ring_keeps_its_far_side",
                                     {{0, 0}, {4, 0}, {4, 4}, {0, 0}},
                                     1,
                                     {{0, 0}, {4, 0}, {4, 4}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vel::coverage
