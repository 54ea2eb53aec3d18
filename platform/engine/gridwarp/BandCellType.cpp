/*
 * Chooses the band type and no-data value for a warp, and afterwards rewrites that value in
 * integer cells to the grid writer's.
 */
#include "platform/engine/gridwarp/BandCellType.h"

#include <algorithm>

#include "platform/engine/grid/GridSpec.h"

namespace vel {

BandCellType BandCellTypeOf(GDALDataType inputType) {
    if (GDALDataTypeIsFloating(inputType)) return {GDT_Float32, static_cast<double>(grid::kFloatNoData)};
    switch (inputType) {
        case GDT_Byte: return {GDT_Byte, 255};
        case GDT_Int16: return {GDT_Int16, -32768};
        // UInt16 lands here too: 40000 would not fit Int16.
        default: return {GDT_Int32, static_cast<double>(grid::kIntegerNoData)};
    }
}

void ToWriterNoData(std::span<std::int32_t> cells, const BandCellType& band) {
    const auto noData = static_cast<std::int32_t>(band.noData);
    // Int32 bands already use the writer's value; only Byte (255) and Int16 (-32768) cells need
    // the pass.
    if (noData == grid::kIntegerNoData) return;
    std::replace(cells.begin(), cells.end(), noData, grid::kIntegerNoData);
}

}  // namespace vel
