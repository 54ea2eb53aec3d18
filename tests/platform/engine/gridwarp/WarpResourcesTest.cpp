// The threads and the block cache of a warp follow the size of its grids and
// the machine; a user's GDAL_NUM_THREADS and GDAL_CACHEMAX win.

#include <cpl_conv.h>
#include <cpl_multiproc.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/gridwarp/WarpResources.h"

namespace vel {
namespace {

constexpr std::int64_t kMiB = 1 << 20;
constexpr std::int64_t kGiB = 1LL << 30;

TEST(WarpResources, ThreadsAndCacheFollowTheGridsAndTheMachine) {
    const struct Case {
        const char* name;
        std::int64_t outputCells;
        Machine machine;
        UserGdalSettings user;
        int threads;
        std::optional<std::int64_t> cache;
    } cases[] = {
        {"ASmallGridOneThreadAndALittleCache", 1000 * 1000, {15, 24 * kGiB}, {}, 1, 16 * kMiB},
        {"AMiddleGridAFewThreads", 2000 * 2000, {15, 24 * kGiB}, {}, 4, 16 * kMiB},
        {"ALargeGridEveryCore", 16000LL * 16000, {15, 24 * kGiB}, {}, 15, 16 * kMiB},
        {"NoMoreThreadsThanCores", 16000LL * 16000, {2, 24 * kGiB}, {}, 2, 16 * kMiB},
        {"AMachineOfLittleMemory", 8000LL * 8000, {4, 256 * kMiB}, {}, 4, 8 * kMiB},
        {"TheUsersThreads", 16000LL * 16000, {15, 24 * kGiB}, {true, false}, 0, 16 * kMiB},
        {"TheUsersCache", 1000 * 1000, {15, 24 * kGiB}, {false, true}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const WarpResources chosen = ChooseWarpResources(c.outputCells, c.machine, c.user);
        EXPECT_EQ(chosen.threads, c.threads) << c.name;
        EXPECT_EQ(chosen.blockCacheBytes, c.cache) << c.name;
    }
}

// Once set for a run, GDAL's cache is the run's; a cache the user set stays.
TEST(WarpResources, GdalsCacheIsSetUnlessTheUserSetIt) {
    const grid::GridSpec output{100, 100, 1, 0, 0, grid::CellType::Float};
    GDALSetCacheMax64(300 * kMiB);
    CPLSetConfigOption("GDAL_CACHEMAX", "300");
    CPLSetConfigOption("GDAL_NUM_THREADS", "3");
    const WarpResources users = PrepareWarpResources(output);
    EXPECT_EQ(GDALGetCacheMax64(), 300 * kMiB);
    EXPECT_FALSE(users.blockCacheBytes);
    EXPECT_EQ(users.threads, 0) << "GDAL takes GDAL_NUM_THREADS itself";
    CPLSetConfigOption("GDAL_CACHEMAX", nullptr);
    CPLSetConfigOption("GDAL_NUM_THREADS", nullptr);
    const WarpResources ours = PrepareWarpResources(output);
    EXPECT_EQ(GDALGetCacheMax64(), kBlockCache);
    EXPECT_EQ(ours.blockCacheBytes, kBlockCache);
    EXPECT_EQ(ours.threads, 1);
}

// The writer takes the run's threads from here too, so GDAL_NUM_THREADS limits
// the whole run, read as GDAL reads it.
TEST(WarpResources, ARunsThreadsAreTheChosenOnesOrGdalsSetting) {
    const struct Case {
        int chosen;
        const char* setting;
        int threads;
    } cases[] = {
        {3, "7", 3}, {0, "5", 5}, {0, nullptr, 1}, {0, "ALL_CPUS", CPLGetNumCPUs()}, {0, "0", 1}, {0, "junk", 1},
    };
    for (const Case& c : cases) {
        CPLSetConfigOption("GDAL_NUM_THREADS", c.setting);
        EXPECT_EQ(ThreadsOfRun(c.chosen), c.threads) << c.chosen << " " << (c.setting ? c.setting : "unset");
    }
    CPLSetConfigOption("GDAL_NUM_THREADS", nullptr);
}

}  // namespace
}  // namespace vel
