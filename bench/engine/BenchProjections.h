#pragma once
// The two projections the engine benchmark measures, each with an input
// grid of its own: UTM to geographic (the grid turns and its cells change
// shape) and Albers to UTM (a conic input onto a transverse one). The inputs
// are N x N grids of 10 m cells over the same part of Colorado, with a
// smooth surface on which every method has something to interpolate: Float32
// cells, or whole numbers that GDAL reads as an Int16 band.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quarnet::bench {

enum class BenchCells { Float32, Int16 };

// "Float32" or "Int16"; none for another name.
std::optional<BenchCells> BenchCellsNamed(const std::string& name);
const char* NameOf(BenchCells cells);

struct BenchProjection {
    const char* name;
    const char* prjAdf;    // the input grid's own description
    const char* prjFile;   // the projection file vel is given
    double left, top;      // the input grid's outer corner
};

const std::vector<BenchProjection>& BenchProjections();

// Writes the input grid of size x size cells into folder (which must not
// exist yet) and the projection file beside it; gives the projection file.
std::filesystem::path WriteBenchInput(const BenchProjection& projection, int size, const std::filesystem::path& folder,
                                      BenchCells cells = BenchCells::Float32);

}  // namespace quarnet::bench
