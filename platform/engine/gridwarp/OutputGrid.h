#pragma once
// The output grid of a projection: its shape in the output system, the GDAL
// type of the band it is warped into, and the output system itself.

#include <string>

#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/gridwarp/BandCellType.h"

namespace vel {

struct OutputGrid {
    grid::GridSpec spec;
    BandCellType band;
    std::string wkt;
};

}  // namespace vel
