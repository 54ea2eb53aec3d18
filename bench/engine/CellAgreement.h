#pragma once
// How far two outputs of one grid agree, read back with GDAL cell for cell:
// among the cells that hold data in either, the share that hold the same
// value in both, to the bit.

#include <cstdint>
#include <filesystem>

namespace quarnet::bench {

struct CellAgreement {
    std::int64_t validInEither = 0;
    std::int64_t validInOneOnly = 0;
    std::int64_t agreeing = 0;
    double largestDifference = 0;  // among the cells valid in both

    double Share() const { return validInEither == 0 ? 1.0 : static_cast<double>(agreeing) / validInEither; }
};

// Raises std::runtime_error when GDAL cannot read either output or their
// sizes differ.
CellAgreement CompareCells(const std::filesystem::path& ours, const std::filesystem::path& theirs);

}  // namespace quarnet::bench
