/*
 * Reads back the system, extent and cell size of a raster and turns them into the words of a
 * gdalwarp command that fills the same grid. ReadOutputGrid supplies the OutputGrid that
 * GdalwarpOnto spells out; nothing here runs gdalwarp.
 */
#include "tests/support/GdalwarpOnto.h"

#include <cstdio>
#include <stdexcept>

#include "platform/engine/base/GdalHandles.h"

namespace quarnet::testing {
namespace {

// Every digit a double holds: the extent must not move by a rounding.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A method other than CUBIC or BILINEAR, spelled so in capitals, becomes near.
const char* GdalwarpMethod(const std::string& method) {
    return method == "CUBIC" ? "cubic" : method == "BILINEAR" ? "bilinear" : "near";
}

}  // namespace

OutputGrid ReadOutputGrid(const std::filesystem::path& grid) {
    static const bool registered = (GDALAllRegister(), true);
    (void)registered;
    const vel::DatasetPtr dataset(GDALDataset::Open(grid.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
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
    // t[5] is negative in a north-up grid, so the rows run down from ymax: 100 rows of -30 from
    // 4700000 end at 4697000.
    result.ymin = t[3] + result.rows * t[5];
    result.cellWidth = t[1];
    result.cellHeight = -t[5];
    return result;
}

std::vector<std::string> GdalwarpOnto(const OutputGrid& grid, const std::string& method,
                                      const std::vector<std::string>& options, const std::filesystem::path& input,
                                      const std::filesystem::path& output) {
    std::vector<std::string> words{"gdalwarp", "-q"};
    words.insert(words.end(), options.begin(), options.end());
    // Each word is one argument, without shell quoting. WKT contains quotes and often spaces, so a
    // caller that joins the words into a shell line must quote them.
    words.insert(words.end(), {"-r", GdalwarpMethod(method), "-t_srs", grid.system, "-te", Exact(grid.xmin),
                               Exact(grid.ymin), Exact(grid.xmax), Exact(grid.ymax), "-tr", Exact(grid.cellWidth),
                               Exact(grid.cellHeight), input.string(), output.string()});
    return words;
}

}  // namespace quarnet::testing
