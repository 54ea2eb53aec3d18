/*
 * Reads band 1 of a raster back through GDAL's C API, as its value table, its colour table or a
 * count of its cells. Each reader takes its own handle from Open, which registers the drivers once
 * per process, and the handle closes when the reader returns. A dataset that does not open adds a
 * test failure in Open, and the reader then gives its empty answer.
 */
#include "tests/support/GdalReadBack.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>

#include <memory>

namespace quarnet::testing {
namespace {

struct Closer {
    void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, Closer>;

Dataset Open(const std::filesystem::path& path) {
    static const bool registered = [] {
        // PAM has to be off before the first open, or an .aux.xml beside the dataset could supply
        // a table its own files lack.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        GDALAllRegister();
        return true;
    }();
    (void)registered;
    Dataset dataset(GDALOpen(path.c_str(), GA_ReadOnly));
    if (!dataset) ADD_FAILURE() << "GDAL cannot open " << path << ": " << CPLGetLastErrorMsg();
    return dataset;
}

}  // namespace

std::optional<ValueCounts> ReadValueTableWithGdal(const std::filesystem::path& path) {
    const Dataset dataset = Open(path);
    if (!dataset) return std::nullopt;
    GDALRasterAttributeTableH table = GDALGetDefaultRAT(GDALGetRasterBand(dataset.get(), 1));
    if (table == nullptr) return std::nullopt;
    // Columns are found by usage, not by name; GDAL gives -1 when no column has that usage.
    const int value = GDALRATGetColOfUsage(table, GFU_MinMax);
    const int count = GDALRATGetColOfUsage(table, GFU_PixelCount);
    if (value < 0 || count < 0) {
        ADD_FAILURE() << path << ": the table has no value or no count column";
        return std::nullopt;
    }
    ValueCounts counts;
    for (int row = 0; row < GDALRATGetRowCount(table); ++row) {
        // emplace keeps the first count of a repeated value, so a duplicate row fails the test
        // without changing the result.
        const auto [at, added] =
            counts.emplace(GDALRATGetValueAsInt(table, row, value), GDALRATGetValueAsInt(table, row, count));
        EXPECT_TRUE(added) << path << ": value " << at->first << " is in the table twice";
    }
    return counts;
}

std::vector<Colour> ReadColourTableWithGdal(const std::filesystem::path& path) {
    const Dataset dataset = Open(path);
    std::vector<Colour> colours;
    // The table belongs to the open dataset, so its entries are copied out before the handle
    // closes.
    GDALColorTableH table = dataset ? GDALGetRasterColorTable(GDALGetRasterBand(dataset.get(), 1)) : nullptr;
    for (int i = 0; table != nullptr && i < GDALGetColorEntryCount(table); ++i) {
        const GDALColorEntry* entry = GDALGetColorEntry(table, i);
        colours.push_back({entry->c1, entry->c2, entry->c3, entry->c4});
    }
    return colours;
}

ValueCounts CountCellsWithGdal(const std::filesystem::path& path) {
    const Dataset dataset = Open(path);
    ValueCounts counts;
    if (!dataset) return counts;
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    const int columns = GDALGetRasterBandXSize(band), rows = GDALGetRasterBandYSize(band);
    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
    std::vector<double> row(static_cast<std::size_t>(columns));
    for (int y = 0; y < rows; ++y) {
        EXPECT_EQ(GDALRasterIO(band, GF_Read, 0, y, columns, 1, row.data(), columns, 1, GDT_Float64, 0, 0), CE_None);
        for (double cell : row) {
            // The no-data value means something only when hasNoData is set. Cells 1, 1 and 255
            // with no-data 255 give {1: 2}; a fraction is cut toward zero, so 2.7 counts under 2.
            if (!(hasNoData && cell == noData)) ++counts[static_cast<std::int64_t>(cell)];
        }
    }
    return counts;
}

}  // namespace quarnet::testing
