/*
 * Refuses a grid of GDAL's AIG driver when a band's blocks would hold more cells than
 * kMaxInputBlockCells, going by the sizes the open dataset reports.
 */
#include "platform/engine/gridwarp/InputBlocks.h"

#include <gdal_priv.h>

#include <cstring>

#include "platform/engine/base/EngineError.h"

namespace vel {

void CheckInputBlocks(GDALDataset& input, const std::string& path) {
    GDALDriver* driver = input.GetDriver();
    if (driver == nullptr || std::strcmp(driver->GetDescription(), "AIG") != 0) return;
    for (int i = 1; i <= input.GetRasterCount(); ++i) {
        int width = 0, height = 0;
        input.GetRasterBand(i)->GetBlockSize(&width, &height);
        // Widened before multiplying, since 65536 x 65536 would overflow an int. A block of
        // exactly 32767 cells still passes.
        if (static_cast<long long>(width) * height > kMaxInputBlockCells) {
            throw EngineError("Project: the input grid " + path + " cannot be read: its hdr.adf gives blocks of " +
                              std::to_string(width) + " x " + std::to_string(height) + " cells, more than the " +
                              std::to_string(kMaxInputBlockCells) + " a block can hold.");
        }
    }
}

}  // namespace vel
