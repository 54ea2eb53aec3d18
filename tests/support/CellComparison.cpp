/*
 * Opens band 1 of two rasters, reads the same rows of both as doubles and tallies how their cells
 * agree. CompareCells checks that the sizes match, then hands strips of rows from top to bottom to
 * one Comparer, whose result gathers the counts over the strips. Compare drops the cells that a
 * margin excludes and passes the rest to Cell, which sorts them by validity, tolerance and bit
 * equality.
 */
#include "tests/support/CellComparison.h"

#include <algorithm>
#include <bit>
#include <sstream>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/base/GdalHandles.h"

namespace quarnet::testing {
namespace {

// Rows read at a time without a margin, so that a 16000 x 16000 pair needs no
// more than a few strips in memory.
constexpr int kRowsPerRead = 256;

struct Band {
    vel::DatasetPtr dataset;
    GDALRasterBand* band = nullptr;
    double noData = 0;
    bool hasNoData = false;

    // NaN needs its own test because it equals nothing, itself included: a no-data value of NaN
    // would slip through the comparison.
    bool Valid(double value) const { return !std::isnan(value) && !(hasNoData && value == noData); }
};

Band OpenBand(const std::filesystem::path& path) {
    static const bool registered = (GDALAllRegister(), true);
    (void)registered;
    Band result;
    result.dataset.reset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    if (!result.dataset || result.dataset->GetRasterCount() < 1) {
        throw std::runtime_error("GDAL cannot read " + path.string());
    }
    result.band = result.dataset->GetRasterBand(1);
    int hasNoData = 0;
    result.noData = result.band->GetNoDataValue(&hasNoData);
    result.hasNoData = hasNoData != 0;
    // A float band's cells are read as doubles, so is its no-data value.
    if (result.band->GetRasterDataType() == GDT_Float32) result.noData = static_cast<float>(result.noData);
    return result;
}

std::vector<double> ReadRows(const Band& band, int first, int count) {
    const int columns = band.dataset->GetRasterXSize();
    std::vector<double> cells(static_cast<std::size_t>(columns) * count);
    if (band.band->RasterIO(GF_Read, 0, first, columns, count, cells.data(), columns, count, GDT_Float64, 0, 0) !=
        CE_None) {
        throw std::runtime_error(std::string("GDAL cannot read the rows of ") + band.dataset->GetDescription());
    }
    return cells;
}

// Keeps references to both bands, so they must outlive it; CompareCells holds them as locals
// declared before it.
class Comparer {
public:
    Comparer(const Band& ours, const Band& theirs, const CellComparisonOptions& options)
        : ours_(ours), theirs_(theirs), options_(options), columns_(ours.dataset->GetRasterXSize()),
          rows_(ours.dataset->GetRasterYSize()) {}

    // The rows first to first + count, held in a and b.
    void Compare(const std::vector<double>& a, const std::vector<double>& b, int first, int count) {
        for (int row = first; row < first + count; ++row) {
            for (int column = 0; column < columns_; ++column) {
                if (options_.margin > 0 && NearEdge(b, first, column, row)) continue;
                // The vectors begin at row first, not at row 0: with 100 columns and first 256,
                // column 7 of row 258 is at 2 * 100 + 7 = 207.
                const std::size_t i = static_cast<std::size_t>(row - first) * columns_ + column;
                Cell(column, row, a[i], b[i]);
            }
        }
    }

    CellComparison result;

private:
    // Searches the square of 2 * margin + 1 cells a side around the cell, itself included. The
    // rows above and below are looked up in b, so b must hold them too: that is why CompareCells
    // reads the grids in one piece when margin is above 0.
    bool NearEdge(const std::vector<double>& b, int first, int column, int row) const {
        const int margin = options_.margin;
        for (int y = row - margin; y <= row + margin; ++y) {
            for (int x = column - margin; x <= column + margin; ++x) {
                if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return true;
                if (!theirs_.Valid(b[static_cast<std::size_t>(y - first) * columns_ + x])) return true;
            }
        }
        return false;
    }

    void Cell(int column, int row, double a, double b) {
        ++result.compared;
        const bool validA = ours_.Valid(a), validB = theirs_.Valid(b);
        if (!validA && !validB) return;
        ++result.validInEither;
        bool agree = false;
        if (validA != validB) {
            ++result.validInOneOnly;
            ++result.beyondTolerance;
        } else {
            const double difference = std::abs(a - b);
            result.largestDifference = std::max(result.largestDifference, difference);
            // The allowance grows with their value, not ours: with absolute 0.5, relative 0.25 and
            // theirs 8 it is 2.5, so 10.5 is still within tolerance and 10.75 is beyond it.
            if (difference > options_.absolute + options_.relative * std::abs(b)) ++result.beyondTolerance;
            // Stricter than a difference of 0: 0.0 and -0.0 are within tolerance of one another,
            // yet count as differing.
            agree = std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        }
        if (agree) {
            ++result.agreeing;
        } else if (!result.firstDifferent) {
            result.firstDifferent = CellComparison::Cell{column, row, a, b};
        }
    }

    const Band& ours_;
    const Band& theirs_;
    CellComparisonOptions options_;
    int columns_, rows_;
};

}  // namespace

CellComparison CompareCells(const std::filesystem::path& ours, const std::filesystem::path& theirs,
                            const CellComparisonOptions& options) {
    const Band a = OpenBand(ours), b = OpenBand(theirs);
    const int columns = a.dataset->GetRasterXSize(), rows = a.dataset->GetRasterYSize();
    if (columns != b.dataset->GetRasterXSize() || rows != b.dataset->GetRasterYSize()) {
        throw std::runtime_error("the grids " + ours.string() + " and " + theirs.string() + " differ in size");
    }
    Comparer comparer(a, b, options);
    // A margin looks at the rows around each cell: the grids are read whole.
    const int rowsPerRead = options.margin > 0 ? std::max(rows, 1) : kRowsPerRead;
    for (int first = 0; first < rows; first += rowsPerRead) {
        // The last strip may be shorter: without a margin, 600 rows are read as 256, 256 and 88.
        const int count = std::min(rowsPerRead, rows - first);
        comparer.Compare(ReadRows(a, first, count), ReadRows(b, first, count), first, count);
    }
    return comparer.result;
}

std::string DifferenceText(const CellComparison& comparison) {
    std::ostringstream text;
    // Seventeen significant digits tell any two doubles apart, so values that differ in the last
    // bit do not print alike.
    text.precision(17);
    text << comparison.Differing() << " of " << comparison.validInEither << " cells with data differ";
    if (const auto& cell = comparison.firstDifferent) {
        text << "; the first at column " << cell->column << ", row " << cell->row << ": " << cell->ours
             << " where the other has " << cell->theirs;
    }
    return text.str();
}

}  // namespace quarnet::testing
