/*
 * Works out the resampling scale along one axis, snapping near-whole reductions to exact ones.
 */
#include "platform/engine/gridwarp/ChunkScale.h"

#include <cmath>

namespace vel {

double AxisScale(int destinationCells, int sourceCells, double sourceMargin) {
    double scale = static_cast<double>(destinationCells) / (sourceCells - sourceMargin);
    if (sourceCells >= destinationCells && sourceCells <= destinationCells + sourceMargin) scale = 1.0;
    if (scale < 1.0) {
        // 100 cells from 298 with no margin give 2.98, 0.02 from 3, so the scale becomes 1/3.
        const double reciprocal = 1.0 / scale;
        const int whole = static_cast<int>(reciprocal + 0.5);
        if (std::fabs(reciprocal - whole) < 0.05) scale = 1.0 / whole;
    }
    return scale;
}

}  // namespace vel
