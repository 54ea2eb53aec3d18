#pragma once
// Two grids compared cell for cell as GDAL reads them (band 1): which cells
// hold data in either, in one only, and which hold the same value in both, to
// the bit. A cell holds no data when it is NaN or its band's no-data value,
// each grid's own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quarnet::testing {

struct CellComparison {
    std::int64_t compared = 0;  // the cells looked at, with data or without
    std::int64_t validInEither = 0;
    std::int64_t validInOneOnly = 0;
    std::int64_t agreeing = 0;        // valid in both and the same to the bit
    std::int64_t beyondTolerance = 0;  // valid in one only, or in both and further apart than allowed
    double largestDifference = 0;      // among the cells valid in both

    // The first cell, row by row, valid in either that does not agree.
    struct Cell {
        int column = 0, row = 0;
        double ours = 0, theirs = 0;
    };
    std::optional<Cell> firstDifferent;

    std::int64_t Differing() const { return validInEither - agreeing; }
    double Share() const { return validInEither == 0 ? 1.0 : static_cast<double>(agreeing) / validInEither; }
};

struct CellComparisonOptions {
    // Cells this near the edge of the grid or a cell of theirs without data
    // are not looked at: an interpolating kernel that reaches past the data is
    // cut short there in a way that depends on how the warp was cut in chunks.
    int margin = 0;
    // Apart by at most absolute + relative * |theirs| is within tolerance.
    double absolute = 0;
    double relative = 0;
};

// Raises std::runtime_error when GDAL cannot read either grid or their sizes
// differ.
CellComparison CompareCells(const std::filesystem::path& ours, const std::filesystem::path& theirs,
                            const CellComparisonOptions& options = {});

// How many cells differ, and the first of them, for a failure's message.
std::string DifferenceText(const CellComparison& comparison);

}  // namespace quarnet::testing
