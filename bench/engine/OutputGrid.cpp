#include "bench/engine/OutputGrid.h"

#include "bench/engine/GdalDataset.h"

#include <cstdio>
#include <stdexcept>

namespace quarnet::bench {
namespace {

// Every digit a double holds: the extent must not move by a rounding.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

const char* GdalwarpMethod(const std::string& method) {
    return method == "CUBIC" ? "cubic" : method == "BILINEAR" ? "bilinear" : "near";
}

}  // namespace

OutputGrid ReadOutputGrid(const std::filesystem::path& grid) {
    const GdalDataset dataset = OpenForReading(grid);
    double t[6] = {};
    if (!dataset || dataset->GetGeoTransform(t) != CE_None) {
        throw std::runtime_error("GDAL cannot read " + grid.string());
    }
    OutputGrid result;
    result.system = dataset->GetProjectionRef();
    result.columns = dataset->GetRasterXSize();
    result.rows = dataset->GetRasterYSize();
    result.xmin = t[0];
    result.xmax = t[0] + result.columns * t[1];
    result.ymax = t[3];
    result.ymin = t[3] + result.rows * t[5];
    result.cellWidth = t[1];
    result.cellHeight = -t[5];
    return result;
}

// The cell size is given, not the size: from -ts gdalwarp divides the extent
// by the size, which may put its cells a rounding away from vel's, and then
// a few cells of a resampled grid a float step away.
std::vector<std::string> GdalwarpOnto(const OutputGrid& grid, const std::string& method,
                                      const std::filesystem::path& input, const std::filesystem::path& output) {
    return {"gdalwarp", "-q", "-overwrite", "-multi", "-wo", "NUM_THREADS=ALL_CPUS", "-co", "BLOCKYSIZE=64",
            "-r", GdalwarpMethod(method), "-t_srs", grid.system,
            "-te", Exact(grid.xmin), Exact(grid.ymin), Exact(grid.xmax), Exact(grid.ymax),
            "-tr", Exact(grid.cellWidth), Exact(grid.cellHeight), input.string(), output.string()};
}

}  // namespace quarnet::bench
