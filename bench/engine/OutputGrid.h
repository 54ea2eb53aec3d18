#pragma once
// The grid vel made, as GDAL reads it back: its system, extent, cell size and
// size, which gdalwarp is then given so that both programs fill the same cells.

#include <filesystem>
#include <string>
#include <vector>

namespace quarnet::bench {

struct OutputGrid {
    std::string system;  // as WKT
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double cellWidth = 0, cellHeight = 0;
    int columns = 0, rows = 0;
};

// Raises std::runtime_error when GDAL cannot open the grid.
OutputGrid ReadOutputGrid(const std::filesystem::path& grid);

// gdalwarp at its fastest onto that grid: every core, uncompressed GeoTIFF
// in 64-row strips, the same resampling method.
std::vector<std::string> GdalwarpOnto(const OutputGrid& grid, const std::string& method,
                                      const std::filesystem::path& input, const std::filesystem::path& output);

}  // namespace quarnet::bench
