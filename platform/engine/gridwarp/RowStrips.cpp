/*
 * Write copies each window into the strips it touches, beginning them as needed, and then hands
 * finished strips to the taker in order of index; Finish hands over the rest. mutex_ guards the
 * strips being filled and next_, and stays held while the taker runs, so a taker must not call
 * Write, Finish or HeldStrips on the same object. Recycle uses only sparesMutex_ and may run
 * meanwhile on another thread.
 */
#include "platform/engine/gridwarp/RowStrips.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/base/EngineError.h"

namespace vel {
namespace {

template <typename Cell>
void FillFromSpares(std::vector<Cell>& cells, std::vector<std::vector<Cell>>& spares, std::size_t count, Cell noData) {
    if (!spares.empty()) {
        cells = std::move(spares.back());
        spares.pop_back();
    }
    // A spare keeps its capacity, so this usually allocates nothing, and it overwrites every cell,
    // so nothing of the strip that held the memory before shows through.
    cells.assign(count, noData);
}

std::string WindowText(const CellWindow& w) {
    return std::to_string(w.width) + " x " + std::to_string(w.height) + " cells at column " + std::to_string(w.left) +
           ", row " + std::to_string(w.top);
}

}  // namespace

RowStrips::RowStrips(int columns, int rows, int stripRows, grid::CellType cells, Taker take)
    : columns_(columns), rows_(rows), stripRows_(std::max(1, stripRows)), cells_(cells), take_(std::move(take)) {}

void RowStrips::Write(const CellWindow& window) {
    if (window.width <= 0 || window.height <= 0) return;
    if (window.left < 0 || window.top < 0 || window.left + window.width > columns_ ||
        window.top + window.height > rows_) {
        throw EngineError("Project: the warp wrote " + WindowText(window) + ", outside the output grid.");
    }
    std::lock_guard lock(mutex_);
    // With strips of 64 rows, a window of 60 rows from row 100 ends at row 159 and touches strips
    // 1 and 2.
    const int first = window.top / stripRows_, last = (window.top + window.height - 1) / stripRows_;
    // Without this check FillingOf would begin the strip anew, and it would stay in filling_,
    // since PassOnFinished looks only from next_ on.
    if (first < next_) throw EngineError("Project: the warp wrote " + WindowText(window) + " again.");
    for (int index = first; index <= last; ++index) CopyInto(FillingOf(index), window);
    PassOnFinished();
}

// A strip begins without data, so that cells the warp never writes have none.
RowStrips::Filling& RowStrips::FillingOf(int index) {
    const auto found = filling_.find(index);
    if (found != filling_.end()) return found->second;
    Filling& filling = filling_[index];
    filling.strip.firstRow = index * stripRows_;
    // The last strip may be shorter: of 150 rows in strips of 64, strip 2 starts at row 128 and
    // has 22.
    filling.strip.rows = std::min(stripRows_, rows_ - filling.strip.firstRow);
    const std::size_t cells = static_cast<std::size_t>(filling.strip.rows) * columns_;
    // Taken while mutex_ is held; Recycle never takes mutex_, so the two locks cannot block each
    // other.
    std::lock_guard spares(sparesMutex_);
    if (cells_ == grid::CellType::Float) {
        FillFromSpares(filling.strip.floats, spareFloats_, cells, grid::kFloatNoData);
    } else {
        FillFromSpares(filling.strip.integers, spareIntegers_, cells, grid::kIntegerNoData);
    }
    return filling;
}

void RowStrips::Recycle(Strip strip) {
    std::lock_guard lock(sparesMutex_);
    // No more spares than strips can be held at once: a row of chunks of strips.
    constexpr std::size_t kMostSpares = 256;
    // Beyond the limit the cells are freed with the strip. A strip whose cells were moved away is
    // empty and adds no spare.
    if (!strip.floats.empty() && spareFloats_.size() < kMostSpares) spareFloats_.push_back(std::move(strip.floats));
    if (!strip.integers.empty() && spareIntegers_.size() < kMostSpares) {
        spareIntegers_.push_back(std::move(strip.integers));
    }
}

void RowStrips::CopyInto(Filling& filling, const CellWindow& window) {
    Strip& strip = filling.strip;
    const int top = std::max(window.top, strip.firstRow);
    const int bottom = std::min(window.top + window.height, strip.firstRow + strip.rows);
    const bool isFloat = cells_ == grid::CellType::Float;
    const GDALDataType type = isFloat ? GDT_Float32 : GDT_Int32;
    for (int row = top; row < bottom; ++row) {
        const auto* from = static_cast<const GByte*>(window.data) + (row - window.top) * window.lineSpacing;
        const std::size_t at = static_cast<std::size_t>(row - strip.firstRow) * columns_ + window.left;
        void* to = isFloat ? static_cast<void*>(strip.floats.data() + at)
                           : static_cast<void*>(strip.integers.data() + at);
        // Cells of both grid types are 4 bytes wide, hence the one step for either.
        GDALCopyWords64(from, window.type, static_cast<int>(window.pixelSpacing), to, type, 4, window.width);
    }
    // This counts cells copied, not which ones, so windows must not overlap if the count is to
    // reach CellCount just when the strip is full.
    filling.written += static_cast<std::size_t>(bottom - top) * window.width;
}

void RowStrips::PassOnFinished() {
    const auto finished = [](const Filling& filling) { return filling.written >= filling.strip.CellCount(); };
    // Looked up afresh each time, as erasing ends the iterator. If strip 2 is full before strip 1,
    // it stays until strip 1 is full, and then both go on in one call.
    for (auto next = filling_.find(next_); next != filling_.end() && finished(next->second);
         next = filling_.find(next_)) {
        Strip strip = std::move(next->second.strip);
        // Erased and counted before the taker is called, so that a taker that throws does not
        // leave an emptied strip behind.
        filling_.erase(next);
        ++next_;
        take_(std::move(strip));
    }
}

// To be called after the last Write. Strips no window touched are begun here just to be sent, so
// the taker gets every row of the grid.
void RowStrips::Finish() {
    std::lock_guard lock(mutex_);
    const int strips = (rows_ + stripRows_ - 1) / stripRows_;
    for (; next_ < strips; ++next_) {
        Strip strip = std::move(FillingOf(next_).strip);
        filling_.erase(next_);
        take_(std::move(strip));
    }
}

std::size_t RowStrips::HeldStrips() const {
    std::lock_guard lock(mutex_);
    return filling_.size();
}

}  // namespace vel
