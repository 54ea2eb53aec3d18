#include "bench/engine/CellAgreement.h"

#include "bench/engine/GdalDataset.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace quarnet::bench {
namespace {

// Rows read at a time, so that a 16000 x 16000 pair needs no more than a
// few strips in memory.
constexpr int kRowsPerRead = 256;

struct Band {
    GdalDataset dataset;
    GDALRasterBand* band = nullptr;
    double noData = 0;
    bool hasNoData = false;

    bool Valid(float value) const { return !std::isnan(value) && !(hasNoData && value == static_cast<float>(noData)); }
};

Band OpenBand(const std::filesystem::path& path) {
    Band result;
    result.dataset = OpenForReading(path);
    if (!result.dataset || result.dataset->GetRasterCount() < 1) {
        throw std::runtime_error("GDAL cannot read " + path.string());
    }
    result.band = result.dataset->GetRasterBand(1);
    int hasNoData = 0;
    result.noData = result.band->GetNoDataValue(&hasNoData);
    result.hasNoData = hasNoData != 0;
    return result;
}

void ReadRows(const Band& band, int first, int count, std::vector<float>& cells) {
    const int columns = band.dataset->GetRasterXSize();
    cells.resize(static_cast<std::size_t>(columns) * count);
    if (band.band->RasterIO(GF_Read, 0, first, columns, count, cells.data(), columns, count, GDT_Float32, 0, 0) !=
        CE_None) {
        throw std::runtime_error(std::string("GDAL cannot read the rows of ") + band.dataset->GetDescription());
    }
}

void CompareStrip(const Band& ours, const std::vector<float>& a, const Band& theirs, const std::vector<float>& b,
                  CellAgreement& agreement) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool validA = ours.Valid(a[i]), validB = theirs.Valid(b[i]);
        if (!validA && !validB) continue;
        ++agreement.validInEither;
        if (validA != validB) {
            ++agreement.validInOneOnly;
            continue;
        }
        const double difference = std::abs(static_cast<double>(a[i]) - b[i]);
        agreement.largestDifference = std::max(agreement.largestDifference, difference);
        if (std::bit_cast<std::uint32_t>(a[i]) == std::bit_cast<std::uint32_t>(b[i])) ++agreement.agreeing;
    }
}

}  // namespace

CellAgreement CompareCells(const std::filesystem::path& ours, const std::filesystem::path& theirs) {
    const Band a = OpenBand(ours), b = OpenBand(theirs);
    const int columns = a.dataset->GetRasterXSize(), rows = a.dataset->GetRasterYSize();
    if (columns != b.dataset->GetRasterXSize() || rows != b.dataset->GetRasterYSize()) {
        throw std::runtime_error("the outputs " + ours.string() + " and " + theirs.string() + " differ in size");
    }
    CellAgreement agreement;
    std::vector<float> cellsA, cellsB;
    for (int first = 0; first < rows; first += kRowsPerRead) {
        const int count = std::min(kRowsPerRead, rows - first);
        ReadRows(a, first, count, cellsA);
        ReadRows(b, first, count, cellsB);
        CompareStrip(a, cellsA, b, cellsB, agreement);
    }
    return agreement;
}

}  // namespace quarnet::bench
