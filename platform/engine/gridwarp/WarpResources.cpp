/*
 * Turns the output grid's cell count and the machine's processors and memory into a thread count
 * and a GDAL block cache size. PrepareWarpResources gathers the facts, lets ChooseWarpResources
 * decide from its arguments alone, then hands the cache size to GDAL, while the thread count is
 * only returned. ThreadsOfRun later turns a count left at 0 into a real one.
 */
#include "platform/engine/gridwarp/WarpResources.h"

#include <cpl_conv.h>
#include <cpl_multiproc.h>
#include <cpl_string.h>
#include <gdal.h>

#include <algorithm>
#include <cstdlib>

namespace vel {
namespace {

Machine ThisMachine() { return {std::max(1, CPLGetNumCPUs()), static_cast<std::int64_t>(CPLGetUsablePhysicalRAM())}; }

bool IsSet(const char* option) { return CPLGetConfigOption(option, nullptr) != nullptr; }

int ThreadsFor(std::int64_t outputCells, int cpus) {
    // Rounds up: 1,048,576 cells want one thread, 1,048,577 want two. An empty grid counts as one
    // cell, so the result is never 0, which would mean GDAL_NUM_THREADS decides.
    const std::int64_t wanted =
        (std::max<std::int64_t>(outputCells, 1) + kOutputCellsPerThread - 1) / kOutputCellsPerThread;
    return static_cast<int>(std::min<std::int64_t>(wanted, std::max(1, cpus)));
}

// A machine of little memory keeps most of it for the rest.
std::int64_t BlockCacheFor(std::int64_t memoryBytes) {
    // 256 MB of memory gives 8 MB, 512 MB or more the full 16 MB.
    return memoryBytes > 0 ? std::max<std::int64_t>(1LL << 20, std::min(kBlockCache, memoryBytes / 32)) : kBlockCache;
}

int ThreadsFromGdalSetting() {
    const char* setting = CPLGetConfigOption("GDAL_NUM_THREADS", nullptr);
    if (setting == nullptr) return 1;
    if (EQUAL(setting, "ALL_CPUS")) return std::max(1, CPLGetNumCPUs());
    // Text that is not a number reads as 0 and so gives one thread.
    return std::max(1, std::atoi(setting));
}

}  // namespace

int ThreadsOfRun(int threads) { return threads > 0 ? threads : ThreadsFromGdalSetting(); }

WarpResources ChooseWarpResources(std::int64_t outputCells, const Machine& machine, const UserGdalSettings& user) {
    WarpResources resources;
    if (!user.threads) resources.threads = ThreadsFor(outputCells, machine.cpus);
    if (!user.blockCache) {
        resources.blockCacheBytes = BlockCacheFor(machine.memoryBytes);
    }
    return resources;
}

WarpResources PrepareWarpResources(const grid::GridSpec& output) {
    const WarpResources resources = ChooseWarpResources(static_cast<std::int64_t>(output.columns) * output.rows,
                                                        ThisMachine(), {IsSet("GDAL_NUM_THREADS"), IsSet("GDAL_CACHEMAX")});
    if (resources.blockCacheBytes) GDALSetCacheMax64(*resources.blockCacheBytes);
    return resources;
}

}  // namespace vel
