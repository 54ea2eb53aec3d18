#pragma once
// Large coverages made up on the spot, written with the engine's coverage
// writer and registered in their workspace, for tests and benchmarks: a line
// coverage of as many arcs and vertices as asked for, and a polygon coverage
// whose polygons are the cells of a grid, with its topology built (nodes,
// left and right polygons, arc lists, centroids, labels, PAT). Records are
// made one at a time, so a coverage of any size is made in bounded memory.
// Coordinates are UTM zone 13 metres on NAD27, as the samples are.

#include <filesystem>
#include <string>

#include "platform/engine/coverage/CoverageTypes.h"

namespace quarnet::tools {

struct LineCoverageSpec {
    int arcs = 10000;
    int verticesPerArc = 100;
    int annotations = 0;  // txt.adf records, one text each
    vel::coverage::Precision precision = vel::coverage::Precision::Single;
};

struct PolygonCoverageSpec {
    int columns = 316;
    int rows = 317;
    int verticesPerEdge = 2;  // every cell edge is one arc of this many vertices
    double cellSize = 100;
    vel::coverage::Precision precision = vel::coverage::Precision::Single;
};

// The coverage folder must not exist; its workspace (its parent) must.
void WriteLineCoverage(const std::filesystem::path& coverage, const LineCoverageSpec& spec);
void WritePolygonCoverage(const std::filesystem::path& coverage, const PolygonCoverageSpec& spec);

// The prj.adf of the coverages made here.
std::string SyntheticProjectionText();

}  // namespace quarnet::tools
