#pragma once
// gdalwarp onto the grid an engine run made, so that both programs fill the
// same cells and their outputs can be compared cell for cell. gdalwarp is
// given the output's system, extent and cell size: from a size (-ts) it would
// divide the extent itself, which may put its cells a rounding away.

#include <filesystem>
#include <string>
#include <vector>

namespace quarnet::testing {

struct OutputGrid {
    std::string system;  // as WKT
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double cellWidth = 0, cellHeight = 0;
    int columns = 0, rows = 0;
};

// The grid as GDAL reads it back; raises std::runtime_error when GDAL cannot.
OutputGrid ReadOutputGrid(const std::filesystem::path& grid);

// gdalwarp's words: the options given (such as "-et", "0") before the
// engine's method (NEAREST, BILINEAR, CUBIC) as gdalwarp names it, the grid,
// then input and output.
std::vector<std::string> GdalwarpOnto(const OutputGrid& grid, const std::string& method,
                                      const std::vector<std::string>& options, const std::filesystem::path& input,
                                      const std::filesystem::path& output);

}  // namespace quarnet::testing
