#pragma once
// The resampling scale of one warp chunk, worked out as GDAL's warp kernel
// works it out: destination cells over the source cells the chunk reads,
// less the margin added around them for the kernel. A source that only adds
// its margin is taken at scale 1, and a reduction close to a whole factor n
// (within 0.05 of it) at exactly 1/n.

namespace vel {

struct ChunkScale {
    double x = 1;
    double y = 1;
};

double AxisScale(int destinationCells, int sourceCells, double sourceMargin);

// Bilinear and cubic use their 4 x 4 formula above this scale (in both
// directions) and a filter widened by 1 / scale below it.
inline constexpr double kPointFormulaScale = 0.95;

}  // namespace vel
