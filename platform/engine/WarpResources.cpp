/*
 * Sizes a warp's thread count and GDAL's block cache from the output's cells, the input's
 * uncompressed bytes and the machine. An option the user has set in GDAL's configuration is left
 * alone. PrepareWarpResources applies the cache size itself and returns the thread count to its
 * caller.
 */
#include "platform/engine/WarpResources.h"

#include <cpl_conv.h>
#include <cpl_multiproc.h>

#include <algorithm>

namespace vel {
namespace {

Machine ThisMachine() { return {std::max(1, CPLGetNumCPUs()), static_cast<std::int64_t>(CPLGetUsablePhysicalRAM())}; }

bool IsSet(const char* option) { return CPLGetConfigOption(option, nullptr) != nullptr; }

std::int64_t InputBytes(GDALDataset& input) {
    GDALRasterBand& band = *input.GetRasterBand(1);
    // Widened before multiplying: 50,000 by 50,000 cells already exceed an int.
    return static_cast<std::int64_t>(input.GetRasterXSize()) * input.GetRasterYSize() *
           GDALGetDataTypeSizeBytes(band.GetRasterDataType());
}

}  // namespace

WarpResources ChooseWarpResources(std::int64_t outputCells, std::int64_t inputBytes, const Machine& machine,
                                  const UserGdalSettings& user) {
    WarpResources resources;
    if (!user.threads) {
        // Rounds up, so one cell more than kOutputCellsPerThread asks for two threads.
        const std::int64_t wanted = (std::max<std::int64_t>(outputCells, 1) + kOutputCellsPerThread - 1) / kOutputCellsPerThread;
        resources.threads = static_cast<int>(std::clamp<std::int64_t>(wanted, 1, std::max(1, machine.cpus)));
    }
    if (!user.blockCache) {
        // The memory cap below comes last and wins over kSmallestBlockCache, but never goes under
        // 1 MiB: 8 GiB of memory allows at most 256 MiB. Zero memory, GDAL's answer when it cannot
        // tell, sets no cap.
        std::int64_t bytes = std::clamp(inputBytes, kSmallestBlockCache, kLargestBlockCache);
        // A machine of little memory keeps most of it.
        if (machine.memoryBytes > 0) bytes = std::max<std::int64_t>(1LL << 20, std::min(bytes, machine.memoryBytes / 32));
        resources.blockCacheBytes = bytes;
    }
    return resources;
}

WarpResources PrepareWarpResources(const grid::GridSpec& output, GDALDataset& input) {
    const UserGdalSettings user{IsSet("GDAL_NUM_THREADS"), IsSet("GDAL_CACHEMAX")};
    const WarpResources resources = ChooseWarpResources(static_cast<std::int64_t>(output.columns) * output.rows,
                                                        InputBytes(input), ThisMachine(), user);
    if (resources.blockCacheBytes) GDALSetCacheMax64(*resources.blockCacheBytes);
    return resources;
}

}  // namespace vel
