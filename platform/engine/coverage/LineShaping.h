#pragma once
// Changing the vertices of a line without moving it: adding vertices so that
// no segment is longer than a distance (so that a line bends as the
// projection bends it), and removing those that lie within a tolerance of
// the line through their neighbours. The first and last vertex, where arcs
// meet at their nodes, always stay.

#include <vector>

#include "platform/engine/coverage/CoverageTypes.h"

namespace vel::coverage {

// Splits each segment longer than maxLength (> 0) into equal parts.
void Densify(std::vector<Point>& line, double maxLength);

// The number of vertices Densify leaves of the line, counted without making
// them: far beyond any count that fits in memory for a distance far too
// small (infinite for a segment that is), so it is a double.
double DensifiedVertices(const std::vector<Point>& line, double maxLength);

// Douglas-Peucker with tolerance (> 0); iterative, so a line of any length is safe.
void Generalize(std::vector<Point>& line, double tolerance);

// Summed with the rounding error of each segment kept: a line of millions of
// vertices has the length of its vertices to the last digits.
double LineLength(const std::vector<Point>& line);

}  // namespace vel::coverage
