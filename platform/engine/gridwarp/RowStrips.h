#pragma once
// The rows of an output grid as GDAL's warper fills it: chunk by chunk, each
// chunk a window of the grid, top to bottom but side by side. The cells
// gather in strips of full rows, and a strip goes on, whole, once every cell
// of it has been written and every strip above it has gone on; then it is
// no longer held. What is held is the strips of the row of chunks being
// warped, and those below it that finished first.

#include <gdal.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/engine/grid/GridSpec.h"

namespace vel {

// Full rows of a grid, row by row: floats for a float grid, integers for an
// integer grid.
struct Strip {
    int firstRow = 0;
    int rows = 0;
    std::vector<float> floats;
    std::vector<std::int32_t> integers;

    std::size_t CellCount() const { return floats.size() + integers.size(); }
};

// A window of cells in a buffer of GDAL's, spacings in bytes.
struct CellWindow {
    int left = 0, top = 0, width = 0, height = 0;
    const void* data = nullptr;
    GDALDataType type = GDT_Float32;
    std::ptrdiff_t pixelSpacing = 0, lineSpacing = 0;
};

class RowStrips {
public:
    // Receives each strip, top strip first, on the thread that wrote its last cell.
    using Taker = std::function<void(Strip strip)>;

    RowStrips(int columns, int rows, int stripRows, grid::CellType cells, Taker take);

    int StripRows() const { return stripRows_; }
    // Copies the window's cells into their strips, converted to the grid's
    // cells. Raises EngineError for a window outside the grid or over rows
    // that have gone on.
    void Write(const CellWindow& window);
    // Sends the strips that have not gone on, cells never written without data.
    void Finish();
    // The strips begun and not gone on.
    std::size_t HeldStrips() const;
    // Takes back the cells of a strip the writer is done with, for a strip
    // to come: fresh memory for every strip cost more than filling it.
    void Recycle(Strip strip);

private:
    struct Filling {
        Strip strip;
        std::size_t written = 0;
    };
    Filling& FillingOf(int index);
    void CopyInto(Filling& filling, const CellWindow& window);
    void PassOnFinished();

    int columns_, rows_, stripRows_;
    grid::CellType cells_;
    Taker take_;
    mutable std::mutex mutex_;
    std::map<int, Filling> filling_;  // by strip index
    // Apart from mutex_, which is held while a finished strip waits for room
    // in the writer's queue: the writer recycles while it makes that room.
    std::mutex sparesMutex_;
    std::vector<std::vector<float>> spareFloats_;
    std::vector<std::vector<std::int32_t>> spareIntegers_;
    int next_ = 0;                    // the index of the next strip to go on
};

}  // namespace vel
