#pragma once
// How one output cell is resampled from a warp chunk's source cells, the
// value computed as GDAL's general warp kernel computes it for one band whose
// invalid cells are marked in a bit mask: the same neighbours, weights, order
// of sums and fallbacks (cubic falls back to bilinear at the chunk's edge and
// wherever one of its 16 cells is invalid), so that a cell equals gdalwarp's
// to the bit. Coordinates are in source cells from the chunk's corner.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vel::resample {

// A cell is valid where both masks (a bit a cell; null: every cell) say so:
// the band's own, and the one all bands share.
template <typename T>
struct SourceCells {
    const T* cells = nullptr;
    const std::uint32_t* bandValid = nullptr;
    const std::uint32_t* unifiedValid = nullptr;
    int columns = 0;
    int rows = 0;

    static bool IsSet(const std::uint32_t* mask, std::ptrdiff_t offset) {
        return mask == nullptr || (mask[offset >> 5] & (1u << (offset & 31))) != 0;
    }
    bool IsUnifiedValid(std::ptrdiff_t offset) const { return IsSet(unifiedValid, offset); }
    bool IsValid(std::ptrdiff_t offset) const { return IsSet(unifiedValid, offset) && IsSet(bandValid, offset); }
    double At(std::ptrdiff_t offset) const { return static_cast<double>(cells[offset]); }
};

// The widest window a widened filter may have on one axis; a chunk reduced
// further is left to GDAL.
inline constexpr int kWidestFilterWindow = 64;

// The widened filter of a reduced chunk: its half width in source cells and
// where its window starts, on each axis.
struct FilterWindow {
    bool cubic = false;
    double scaleX = 1;
    double scaleY = 1;
    int radiusX = 1;
    int radiusY = 1;
    int firstX = -1;
    int firstY = -1;
    // GDAL's kernel adds every cell of the window, those of weight 0 too: a
    // NaN or infinite one among them makes the sum NaN. Over finite cells
    // they add nothing, and are left out.
    bool addsZeroWeights = false;
};

inline FilterWindow WindowOf(bool cubic, double scaleX, double scaleY) {
    const int radius = cubic ? 2 : 1;
    const auto widened = [radius](double scale) {
        return scale < 1.0 ? static_cast<int>(std::ceil(radius / scale)) : radius;
    };
    FilterWindow window;
    window.cubic = cubic;
    window.scaleX = scaleX;
    window.scaleY = scaleY;
    window.radiusX = widened(scaleX);
    window.radiusY = widened(scaleY);
    // An even filter width starts its window one cell later.
    window.firstX = ((radius + 1) % 2) - window.radiusX;
    window.firstY = ((radius + 1) % 2) - window.radiusY;
    return window;
}

inline bool FitsWidestWindow(const FilterWindow& window) {
    return window.radiusX - window.firstX + 1 <= kWidestFilterWindow &&
           window.radiusY - window.firstY + 1 <= kWidestFilterWindow;
}

// The weights are computed without branches: the filters are evaluated for
// every cell of a window, where a branch on the distance is a guess the
// processor often gets wrong. Each piece is the same expression as GDAL's,
// so the weights are the same to the bit.
struct TriangleWeight {
    static double Of(double x) {
        const double distance = std::fabs(x);
        return std::max(1 - distance, 0.0);  // 0 beyond a distance of 1
    }
};

// Catmull-Rom: cubic convolution with a = -0.5.
struct CubicWeight {
    static double Of(double x) {
        const double distance = std::fabs(x);
        const double squared = x * x;
        const double near = squared * (1.5 * distance - 2.5) + 1;
        const double far = squared * (-0.5 * distance + 2.5) - 4 * distance + 2;
        const double outside = distance <= 2.0 ? far : 0.0;
        return distance <= 1.0 ? near : outside;
    }
};

inline void CubicWeights(double x, double weights[4]) {
    const double halfX = 0.5 * x;
    const double threeX = 3.0 * x;
    const double halfXSquared = halfX * x;
    weights[0] = halfX * (-1 + x * (2 - x));
    weights[1] = 1 + halfXSquared * (-5 + threeX);
    weights[2] = halfX * (1 + x * (4 - threeX));
    weights[3] = halfXSquared * (-1 + x);
}

template <typename T>
bool Bilinear(const SourceCells<T>& source, double x, double y, double& value) {
    int column = static_cast<int>(std::floor(x - 0.5));
    int row = static_cast<int>(std::floor(y - 0.5));
    double ratioX = 1.5 - (x - column);
    double ratioY = 1.5 - (y - row);
    if (column == -1) {
        column = 0;
        ratioX = 1;
    }
    if (row == -1) {
        row = 0;
        ratioY = 1;
    }
    const std::ptrdiff_t offset = column + static_cast<std::ptrdiff_t>(row) * source.columns;
    double divisor = 0.0;
    double sum = 0.0;
    const auto add = [&](std::ptrdiff_t cell, int cellColumn, double weight) {
        if (cellColumn < source.columns && source.IsValid(cell)) {
            divisor += weight;
            sum += source.At(cell) * weight;
        }
    };
    if (row < source.rows) {
        add(offset, column, ratioX * ratioY);
        add(offset + 1, column + 1, (1.0 - ratioX) * ratioY);
    }
    if (row + 1 < source.rows) {
        add(offset + source.columns, column, ratioX * (1.0 - ratioY));
        add(offset + source.columns + 1, column + 1, (1.0 - ratioX) * (1.0 - ratioY));
    }
    if (divisor == 1.0) {
        value = sum;
        return true;
    }
    if (divisor < 0.00001) return false;
    value = sum / divisor;
    return true;
}

template <typename T>
bool Cubic(const SourceCells<T>& source, double x, double y, double& value) {
    const int column = static_cast<int>(x - 0.5);
    const int row = static_cast<int>(y - 0.5);
    if (column - 1 < 0 || column + 2 >= source.columns || row - 1 < 0 || row + 2 >= source.rows) {
        return Bilinear(source, x, y, value);
    }
    const std::ptrdiff_t offset = column + static_cast<std::ptrdiff_t>(row) * source.columns;
    double weightsX[4];
    CubicWeights(x - 0.5 - column, weightsX);
    double rowSums[4];
    for (int i = -1; i < 3; ++i) {
        const std::ptrdiff_t first = offset + static_cast<std::ptrdiff_t>(i) * source.columns - 1;
        for (int k = 0; k < 4; ++k) {
            if (!source.IsValid(first + k)) return Bilinear(source, x, y, value);
        }
        rowSums[i + 1] = weightsX[0] * source.At(first) + weightsX[1] * source.At(first + 1) +
                         weightsX[2] * source.At(first + 2) + weightsX[3] * source.At(first + 3);
    }
    double weightsY[4];
    CubicWeights(y - 0.5 - row, weightsY);
    value = weightsY[0] * rowSums[0] + weightsY[1] * rowSums[1] + weightsY[2] * rowSums[2] +
            weightsY[3] * rowSums[3];
    return true;
}

// The weights of count cells from the one first cells from the cell the
// centre falls in, the centre delta into that cell; a scale below 1 widens
// the filter. Each distance is computed from its own cell index.
template <typename Weight>
void FillWeights(double* weights, int count, int first, double delta, double scale) {
    if (scale < 1.0) {
        for (int k = 0; k < count; ++k) weights[k] = Weight::Of(((first + k) - delta) * scale);
    } else {
        for (int k = 0; k < count; ++k) weights[k] = Weight::Of((first + k) - delta);
    }
}

// The filter widened over a reduced chunk, weights normalised over the
// valid cells it covers.
template <typename Weight, typename T>
bool Filtered(const SourceCells<T>& source, const FilterWindow& window, double x, double y, double& value) {
    const int column = static_cast<int>(std::floor(x - 0.5));
    const int row = static_cast<int>(std::floor(y - 0.5));
    const std::ptrdiff_t offset = column + static_cast<std::ptrdiff_t>(row) * source.columns;
    const double deltaX = x - 0.5 - column;
    const double deltaY = y - 0.5 - row;

    int firstJ = window.firstY;
    int lastJ = window.radiusY;
    if (row + firstJ < 0) firstJ = -row;
    if (row + lastJ >= source.rows) lastJ = source.rows - row - 1;
    int firstI = window.firstX;
    int lastI = window.radiusX;
    if (column + firstI < 0) firstI = -column;
    if (column + lastI >= source.columns) lastI = source.columns - column - 1;

    double weightsX[kWidestFilterWindow];
    const int count = lastI - firstI + 1;
    FillWeights<Weight>(weightsX, count, firstI, deltaX, window.scaleX);
    // The window is wider than the filter's reach.
    int low = 0;
    int high = count - 1;
    if (!window.addsZeroWeights) {
        while (low < high && weightsX[low] == 0.0) ++low;
        while (high > low && weightsX[high] == 0.0) --high;
    }

    double weightsY[kWidestFilterWindow];
    const int rows = lastJ - firstJ + 1;
    FillWeights<Weight>(weightsY, rows, firstJ, deltaY, window.scaleY);

    // Without masks every row weighs the same.
    const bool masked = source.bandValid != nullptr || source.unifiedValid != nullptr;
    double everyRowWeight = 0.0;
    if (!masked) {
        for (int k = low; k <= high; ++k) everyRowWeight += weightsX[k];
    }

    double sum = 0.0;
    double weight = 0.0;
    for (int r = 0; r < rows; ++r) {
        const double weightY = weightsY[r];
        if (weightY == 0.0 && !window.addsZeroWeights) continue;
        const std::ptrdiff_t rowOffset = offset + static_cast<std::ptrdiff_t>(firstJ + r) * source.columns + firstI;
        double rowSum = 0.0;
        double rowWeight = 0.0;
        if (masked) {
            for (int k = low; k <= high; ++k) {
                if (!source.IsValid(rowOffset + k)) continue;
                rowSum += source.At(rowOffset + k) * weightsX[k];
                rowWeight += weightsX[k];
            }
        } else {
            const T* cells = source.cells + rowOffset;
            for (int k = low; k <= high; ++k) rowSum += static_cast<double>(cells[k]) * weightsX[k];
            rowWeight = everyRowWeight;
        }
        sum += rowSum * weightY;
        weight += rowWeight * weightY;
    }
    if (weight < 0.000001) return false;
    value = (weight < 0.99999 || weight > 1.00001) ? sum / weight : sum;
    return true;
}

// A resampled value into an output cell: rounded and clamped to an integer
// type, and moved off the no-data value it happens to hit.
template <typename T>
void Store(T* cells, std::ptrdiff_t offset, double value, const double* noData) {
    if constexpr (std::is_floating_point_v<T>) {
        cells[offset] = static_cast<T>(value);
    } else {
        T cell;
        if (value < static_cast<double>(std::numeric_limits<T>::min())) {
            cell = std::numeric_limits<T>::min();
        } else if (value > static_cast<double>(std::numeric_limits<T>::max())) {
            cell = std::numeric_limits<T>::max();
        } else if constexpr (std::numeric_limits<T>::is_signed) {
            cell = static_cast<T>(std::floor(value + 0.5));
        } else {
            cell = static_cast<T>(value + 0.5);
        }
        if (noData != nullptr && *noData == static_cast<double>(cell)) {
            cell = cell == std::numeric_limits<T>::min() ? static_cast<T>(cell + 1) : static_cast<T>(cell - 1);
        }
        cells[offset] = cell;
    }
}

}  // namespace vel::resample
