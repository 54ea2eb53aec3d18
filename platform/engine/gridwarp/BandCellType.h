#pragma once
// The GDAL type of the bands a grid is warped into: the input's own type as
// GDAL presents a grid (Byte, Int16, Int32 or Float32), with the no-data
// value GDAL reports for that type. Warping into it makes GDAL clamp the
// resampled values to the type's range and move valid cells off the no-data
// value, so that the written grid reads back as the same type.

#include <gdal.h>

#include <cstdint>
#include <span>

namespace vel {

struct BandCellType {
    GDALDataType type = GDT_Float32;
    double noData = 0;
};

// Integer types other than Byte and Int16 warp as Int32, floating types as Float32.
BandCellType BandCellTypeOf(GDALDataType inputType);

// Integer cells read from such a band: the band's no-data value becomes the writer's.
void ToWriterNoData(std::span<std::int32_t> cells, const BandCellType& band);

}  // namespace vel
