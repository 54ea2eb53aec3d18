#pragma once
// The threads and the GDAL block cache a run is given, chosen from the size
// of its output grid and the machine. A small grid gets one thread or a few, since
// starting every core costs it more than they save; a large one gets every
// core. The cache needs to hold little more than the input blocks that
// neighbouring chunks share: the warp reads each chunk's cells in one go,
// so it is 16 MB, less on a machine of little memory.
// A user's GDAL_NUM_THREADS and GDAL_CACHEMAX win.

#include <cstdint>
#include <optional>

#include "platform/engine/grid/GridSpec.h"

namespace vel {

struct Machine {
    int cpus = 1;
    std::int64_t memoryBytes = 0;  // 0: not known
};

// Whether the user set GDAL's own settings (in the environment or GDAL's configuration).
struct UserGdalSettings {
    bool threads = false;     // GDAL_NUM_THREADS
    bool blockCache = false;  // GDAL_CACHEMAX
};

struct WarpResources {
    // The warp's threads and the writer's encoding threads; 0 leaves both to
    // GDAL_NUM_THREADS (ThreadsOfRun).
    int threads = 0;
    // None leaves the cache to GDAL_CACHEMAX.
    std::optional<std::int64_t> blockCacheBytes;
};

inline constexpr std::int64_t kOutputCellsPerThread = 1 << 20;
inline constexpr std::int64_t kBlockCache = 16LL << 20;

WarpResources ChooseWarpResources(std::int64_t outputCells, const Machine& machine, const UserGdalSettings& user);

// The threads a run given threads uses: those, or GDAL_NUM_THREADS's when 0,
// read as GDAL reads it (a number or ALL_CPUS; unset is one thread).
int ThreadsOfRun(int threads);

// For a run on this machine: its resources, GDAL's block cache set to them.
WarpResources PrepareWarpResources(const grid::GridSpec& output);

}  // namespace vel
