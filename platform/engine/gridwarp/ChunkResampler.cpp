/*
 * Recomputes a warp chunk's output cells between two GDAL callbacks. BeforeChunk makes the source
 * mask if asked, then Resample picks a plan for the chunk, splits its output rows into tasks for
 * the pool and waits for them. Within a task, the centres of a row are transformed in one call,
 * then each is placed in a source cell, resampled by the plan's rule and stored. Tasks share the
 * kernel, the plan and the transformer copies, and rows can share words of the destination mask,
 * so transformers are locked and mask words merged atomically. AfterChunk has to follow, since it
 * restores the source width and frees the masks made here.
 */
#include "platform/engine/gridwarp/ChunkResampler.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal_alg_priv.h>  // GDALCloneTransformer, exported but declared here

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <optional>
#include <string>

#include "platform/engine/gridwarp/CellResampling.h"
#include "platform/engine/gridwarp/ChunkScale.h"
#include "platform/engine/gridwarp/NoDataMask.h"
#include "platform/engine/gridwarp/WarpResources.h"

namespace vel {
namespace {

// Copy and CellValue read the same cell but differ in the write: Copy puts the source cell into
// the output untouched, while CellValue goes through Store, which moves a value equal to the
// destination's no-data value off it.
enum class CellRule {
    Copy,       // the nearest cell as it is
    CellValue,  // the nearest cell, stored as a resampled value
    Bilinear,
    Cubic,
    Filtered,   // bilinear or cubic widened over a reduced chunk
};

// Decided once for a chunk and then read by all its tasks, so it has to be complete,
// addsZeroWeights included, before the first task is submitted. The window has meaning under the
// Filtered rule alone.
struct ChunkPlan {
    CellRule rule = CellRule::Copy;
    resample::FilterWindow window;
};

// Warp options under which GDAL's kernel computes differently.
bool HasKernelOptions(char** options) {
    // The mere presence of one of these options counts, whatever its value, and sends the chunk to
    // GDAL.
    for (const char* name : {"XSCALE", "YSCALE", "USE_GENERAL_CASE", "SRC_COORD_PRECISION", "APPLY_VERTICAL_SHIFT"}) {
        if (CSLFetchNameValue(options, name) != nullptr) return true;
    }
    return false;
}

// GDAL's kernel has loops of its own, with other sums, for these cell types
// when nothing is masked.
bool HasUnmaskedLoops(GDALDataType type) {
    // Int32 is absent, so an Int32 chunk can be resampled here by bilinear or cubic even when
    // nothing is masked.
    return type == GDT_Byte || type == GDT_Int16 || type == GDT_Float32;
}

// RowsFunctionOf has to know each type accepted here: whatever it doesn't list is resampled as
// float.
bool IsOurCellType(GDALDataType type) {
    return type == GDT_Byte || type == GDT_Int16 || type == GDT_Int32 || type == GDT_Float32;
}

// masksMadeHere: the chunk's masks are ours, made as GDAL would have made
// them, with the destination's validity mask GDAL's loop would have had.
std::optional<ChunkPlan> PlanOf(const GDALWarpKernel& kernel, bool masksMadeHere) {
    if (kernel.nBands != 1 || kernel.nSrcXSize <= 0 || kernel.nSrcYSize <= 0) return std::nullopt;
    if (kernel.pafUnifiedSrcDensity != nullptr || kernel.pafDstDensity != nullptr || !IsOurCellType(kernel.eWorkingDataType) ||
        HasKernelOptions(kernel.papszWarpOptions)) {
        return std::nullopt;
    }
    // masksMadeHere counts even if the source mask came out null because all cells are valid: GDAL
    // would still have had a destination mask, and so would have run its general loop.
    const bool masked = masksMadeHere || kernel.papanBandSrcValid != nullptr ||
                        kernel.panUnifiedSrcValid != nullptr || kernel.panDstValid != nullptr;
    const bool generalLoop = masked || !HasUnmaskedLoops(kernel.eWorkingDataType);
    ChunkPlan plan;
    // Tested ahead of generalLoop, so nearest neighbour is taken with or without masks.
    if (kernel.eResample == GRA_NearestNeighbour) {
        plan.rule = kernel.eWorkingDataType == GDT_Int32 ? CellRule::CellValue : CellRule::Copy;
        return plan;
    }
    if ((kernel.eResample != GRA_Bilinear && kernel.eResample != GRA_Cubic) || !generalLoop) return std::nullopt;
    const ChunkScale scale{AxisScale(kernel.nDstXSize, kernel.nSrcXSize, kernel.dfSrcXExtraSize),
                           AxisScale(kernel.nDstYSize, kernel.nSrcYSize, kernel.dfSrcYExtraSize)};
    // GDAL samples the scale afresh for such a chunk.
    if (scale.y / scale.x > 100) return std::nullopt;
    const bool cubic = kernel.eResample == GRA_Cubic;
    // With a single source column or row there are no neighbours to weigh on that axis, so
    // bilinear and cubic both take the nearest cell's value.
    if (kernel.nSrcXSize == 1 || kernel.nSrcYSize == 1) {
        plan.rule = CellRule::CellValue;
    } else if (scale.x >= kPointFormulaScale && scale.y >= kPointFormulaScale) {
        plan.rule = cubic ? CellRule::Cubic : CellRule::Bilinear;
    } else {
        plan.rule = CellRule::Filtered;
        plan.window = resample::WindowOf(cubic, scale.x, scale.y);
        // Filtered keeps its weights in arrays of kWidestFilterWindow entries, so a wider window
        // would overrun them. Cubic at scale 0.0625 has radius 32 and starts at -31: 64 cells,
        // which just fits. At 0.06 the radius is 34 and the start -33: 68 cells, left to GDAL.
        if (!resample::FitsWidestWindow(plan.window)) return std::nullopt;
    }
    return plan;
}

enum class Placement { Inside, JustOutside, Outside };

// Takes coordinates in the whole source, not from the chunk's corner. With an offset of 100 and 50
// columns, x = 100 is inside, 99.5 and 150.3 are just outside, and 98.9 is outside. A point just
// left of the chunk may still be far below it and be called JustOutside; that costs one more
// transformation, whose result then has to be Inside.
Placement PlacementOf(const GDALWarpKernel& kernel, double x, double y) {
    const double left = kernel.nSrcXOff;
    const double top = kernel.nSrcYOff;
    const double right = kernel.nSrcXSize + kernel.nSrcXOff;
    const double bottom = kernel.nSrcYSize + kernel.nSrcYOff;
    if (x < left || y < top) return x > left - 1 && y > top - 1 ? Placement::JustOutside : Placement::Outside;
    if (x + 1e-10 > right || y + 1e-10 > bottom) {
        return x < right + 1 && y < bottom + 1 ? Placement::JustOutside : Placement::Outside;
    }
    return Placement::Inside;
}

// Where an output cell's centre falls in the chunk's source cells; false when
// it falls outside them. A centre the interpolated transformation puts just
// outside is transformed again on its own, which is exact, as GDAL does.
bool SourceCellOf(const GDALWarpKernel& kernel, SharedTransformer& transformer, int column, int row, double& x,
                  double& y, int& success, std::ptrdiff_t& offset) {
    // The first pass judges the coordinates from the row's transformation. Only a JustOutside
    // result leads to a second pass, which overwrites x, y and success, so the caller goes on with
    // the exact coordinates.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            x = column + 0.5 + kernel.nDstXOff;
            y = row + 0.5 + kernel.nDstYOff;
            double z = 0;
            std::lock_guard lock(transformer.lock);
            kernel.pfnTransformer(transformer.transformer, TRUE, 1, &x, &y, &z, &success);
        }
        if (!success || std::isnan(x) || std::isnan(y)) return false;
        const Placement placement = PlacementOf(kernel, x, y);
        if (placement == Placement::Inside) break;
        if (placement == Placement::Outside || attempt == 1) return false;
    }
    // The 1e-10 keeps rounding noise from choosing the cell before: with an offset of 100, x =
    // 106.99999999995 gives column 7, not 6.
    int sourceColumn = static_cast<int>(x + 1e-10) - kernel.nSrcXOff;
    int sourceRow = static_cast<int>(y + 1e-10) - kernel.nSrcYOff;
    // PlacementOf lets x + 1e-10 equal the right edge, which truncates to one past the last
    // column; the same holds for rows.
    if (sourceColumn == kernel.nSrcXSize) --sourceColumn;
    if (sourceRow == kernel.nSrcYSize) --sourceRow;
    offset = sourceColumn + static_cast<std::ptrdiff_t>(sourceRow) * kernel.nSrcXSize;
    return true;
}

// The cells of one output row written, as bits of the destination's
// validity mask: gathered for the row, then merged word by word, since the
// first and last words are shared with rows resampled on other threads.
class WrittenCells {
public:
    WrittenCells(GUInt32* mask, int width) : mask_(mask), width_(width) {
        // A row rarely starts on a word boundary, hence the two spare words. With a width of 35,
        // row 21 covers bits 735 to 769, which touch words 22, 23 and 24: three words, and 35 / 32
        // + 2 is 3.
        if (mask_ != nullptr) words_.resize(static_cast<std::size_t>(width) / 32 + 2);
    }

    void StartRow(int row) {
        if (mask_ == nullptr) return;
        rowStart_ = static_cast<std::ptrdiff_t>(row) * width_;
        std::fill(words_.begin(), words_.end(), 0u);
    }

    void Mark(int column) {
        if (mask_ == nullptr) return;
        const std::ptrdiff_t bit = rowStart_ + column;
        // The index counts from the row's first word. With a width of 100, column 30 of row 1 is
        // bit 130, in word 4 of the mask; the row starts in word 3, so it is bit 2 of words_[1].
        words_[(bit >> 5) - (rowStart_ >> 5)] |= 1u << (bit & 31);
    }

    void FinishRow() {
        if (mask_ == nullptr) return;
        const std::ptrdiff_t first = rowStart_ >> 5;
        const std::ptrdiff_t last = (rowStart_ + width_ - 1) >> 5;
        for (std::ptrdiff_t word = first; word <= last; ++word) {
            const GUInt32 bits = words_[word - first];
            // Bits are added and none cleared, so cells already valid in the destination stay so.
            // Relaxed order is enough because the merge needs atomicity alone; the latch in
            // Resample makes the words visible to the waiting thread.
            if (bits != 0) std::atomic_ref<GUInt32>(mask_[word]).fetch_or(bits, std::memory_order_relaxed);
        }
    }

private:
    GUInt32* mask_;
    int width_;
    std::ptrdiff_t rowStart_ = 0;
    std::vector<GUInt32> words_;
};

// Here x and y count from the chunk's corner. The cell offset serves the two nearest-cell rules;
// the others find their neighbours from x and y. False means no usable value, and the output cell
// is then left as it was.
template <typename T>
bool ResampledValue(const ChunkPlan& plan, const resample::SourceCells<T>& source, std::ptrdiff_t cell, double x,
                    double y, double& value) {
    switch (plan.rule) {
        case CellRule::Copy:
        case CellRule::CellValue:
            if (!source.IsValid(cell)) return false;
            value = source.At(cell);
            return true;
        case CellRule::Bilinear: return resample::Bilinear(source, x, y, value);
        case CellRule::Cubic: return resample::Cubic(source, x, y, value);
        case CellRule::Filtered:
            return plan.window.cubic ? resample::Filtered<resample::CubicWeight>(source, plan.window, x, y, value)
                                     : resample::Filtered<resample::TriangleWeight>(source, plan.window, x, y, value);
    }
    return false;
}

template <typename T>
void ResampleRows(const GDALWarpKernel& kernel, const ChunkPlan& plan, const double* noData,
                  SharedTransformer& transformer, int firstRow, int endRow) {
    const int width = kernel.nDstXSize;
    std::vector<double> xs(width), ys(width), zs(width);
    std::vector<int> success(width);
    resample::SourceCells<T> source;
    source.cells = reinterpret_cast<const T*>(kernel.papabySrcImage[0]);
    // PlanOf admits chunks of one band, so index 0 is the whole band list here and for the images.
    source.bandValid = kernel.papanBandSrcValid != nullptr ? kernel.papanBandSrcValid[0] : nullptr;
    source.unifiedValid = kernel.panUnifiedSrcValid;
    source.columns = kernel.nSrcXSize;
    source.rows = kernel.nSrcYSize;
    T* output = reinterpret_cast<T*>(kernel.papabyDstImage[0]);
    // The mask is null when the masks are made here, since MaskDestinationForGdal runs just for
    // chunks left to GDAL; marking then does nothing.
    WrittenCells written(kernel.panDstValid, width);

    for (int row = firstRow; row < endRow; ++row) {
        written.StartRow(row);
        const double centreY = row + 0.5 + kernel.nDstYOff;
        for (int column = 0; column < width; ++column) {
            xs[column] = column + 0.5 + kernel.nDstXOff;
            ys[column] = centreY;
        }
        std::fill(zs.begin(), zs.end(), 0.0);
        {
            // Held for the row's transformation and released before the cells are resampled, so
            // workers sharing this copy can overlap. It must be released by then: SourceCellOf
            // locks the same mutex, which isn't recursive.
            std::lock_guard lock(transformer.lock);
            kernel.pfnTransformer(transformer.transformer, TRUE, width, xs.data(), ys.data(), zs.data(),
                                  success.data());
        }
        for (int column = 0; column < width; ++column) {
            std::ptrdiff_t cell = 0;
            if (!SourceCellOf(kernel, transformer, column, row, xs[column], ys[column], success[column], cell)) {
                continue;
            }
            // A cell of the mask all bands share counts for the cell the centre falls in, whatever its neighbours.
            if (!source.IsUnifiedValid(cell)) continue;
            double value = 0;
            if (!ResampledValue(plan, source, cell, xs[column] - kernel.nSrcXOff, ys[column] - kernel.nSrcYOff, value)) {
                continue;
            }
            const std::ptrdiff_t target = column + static_cast<std::ptrdiff_t>(row) * width;
            // Skips the round trip through double and Store, so a value equal to the destination's
            // no-data value is kept.
            if (plan.rule == CellRule::Copy) {
                output[target] = source.cells[cell];
            } else {
                resample::Store(output, target, value, noData);
            }
            written.Mark(column);
        }
        written.FinishRow();
    }
}

using RowsFunction = void (*)(const GDALWarpKernel&, const ChunkPlan&, const double*, SharedTransformer&, int, int);

// The default stands for Float32, the one remaining type that PlanOf lets through.
RowsFunction RowsFunctionOf(GDALDataType type) {
    switch (type) {
        case GDT_Byte: return ResampleRows<GByte>;
        case GDT_Int16: return ResampleRows<GInt16>;
        case GDT_Int32: return ResampleRows<GInt32>;
        default: return ResampleRows<float>;
    }
}

bool KernelSwitchedOff() {
    const char* setting = std::getenv(ChunkResampler::kKernelVariable);
    return setting != nullptr && std::strcmp(setting, "gdal") == 0;
}

}  // namespace

// Workers spend a tenth of a row's time transforming it.
constexpr int kWorkersPerTransformer = 4;

ChunkResampler::ChunkResampler(int threads) : pool_(ThreadsOfRun(threads)) {
    // Rounded up, so that no copy serves more than four workers: 10 threads give (10 + 3) / 4 = 3
    // copies. The entries start empty, and TransformerOf fills them on first use.
    const int copies = (pool_.MaxThreads() + kWorkersPerTransformer - 1) / kWorkersPerTransformer;
    for (int i = 0; i < copies; ++i) transformers_.push_back(std::make_unique<SharedTransformer>());
}

ChunkResampler::~ChunkResampler() {
    DestroyClones();
    if (serialized_ != nullptr) CPLDestroyXMLNode(serialized_);
}

// When switched off, the options are left untouched and GDAL warps as usual. Otherwise they hold a
// plain pointer to this object, which must therefore stay alive while chunks are warped with them.
bool ChunkResampler::Install(GDALWarpOptions& options) {
    if (KernelSwitchedOff()) return false;
    original_ = options.pTransformerArg;
    serialized_ = GDALSerializeTransformer(options.pfnTransformer, options.pTransformerArg);
    options.pfnPreWarpChunkProcessor = BeforeChunk;
    options.pPreWarpProcessorArg = this;
    options.pfnPostWarpChunkProcessor = AfterChunk;
    options.pPostWarpProcessorArg = this;
    return true;
}

CPLErr ChunkResampler::BeforeChunk(void* kernel, void* self) {
    auto& chunk = *static_cast<GDALWarpKernel*>(kernel);
    auto& resampler = *static_cast<ChunkResampler*>(self);
    // The source mask has to exist before Resample, which reads it from the kernel. The
    // destination mask is added only after Resample has declined.
    if (resampler.makesMasks_) resampler.MaskSource(chunk);
    if (!resampler.Resample(chunk)) {
        if (resampler.makesMasks_) resampler.MaskDestinationForGdal(chunk);
        ++resampler.left_;
        return CE_None;
    }
    ++resampler.resampled_;
    {
        // Chunks may be in flight at the same time, so the map is locked and keyed by the kernel's
        // address, by which AfterChunk finds the width again.
        std::lock_guard lock(resampler.hiding_);
        resampler.hiddenSourceColumns_[&chunk] = chunk.nSrcXSize;
    }
    chunk.nSrcXSize = 0;  // GDAL's kernel then only reports the chunk done
    return CE_None;
}

CPLErr ChunkResampler::AfterChunk(void* kernel, void* self) {
    auto& chunk = *static_cast<GDALWarpKernel*>(kernel);
    auto& resampler = *static_cast<ChunkResampler*>(self);
    if (resampler.makesMasks_) {
        // Ours, whichever kernel ran.
        CPLFree(chunk.panUnifiedSrcValid);
        chunk.panUnifiedSrcValid = nullptr;
        CPLFree(chunk.panDstValid);
        chunk.panDstValid = nullptr;
        // Points at destinationNoData_, a member of the resampler, so it is detached rather than
        // freed.
        chunk.padfDstNoDataReal = nullptr;
    }
    std::lock_guard lock(resampler.hiding_);
    const auto hidden = resampler.hiddenSourceColumns_.find(&chunk);
    // A chunk left to GDAL has no entry, and its width was not changed.
    if (hidden != resampler.hiddenSourceColumns_.end()) {
        chunk.nSrcXSize = hidden->second;
        resampler.hiddenSourceColumns_.erase(hidden);
    }
    return CE_None;
}

// To be called before the first chunk is warped, as the chunk processors read these fields without
// a lock. Without a source value no source mask is made, but results are still kept off the
// destination's no-data value.
void ChunkResampler::MakeMasks(std::optional<double> sourceNoData, double destinationNoData) {
    makesMasks_ = true;
    sourceNoData_ = sourceNoData;
    destinationNoData_ = destinationNoData;
}

// GDAL's one mask for a band of one chunk: all cells valid but those holding
// no data, and none at all when every cell is valid.
void ChunkResampler::MaskSource(GDALWarpKernel& kernel) {
    if (!sourceNoData_ || kernel.nSrcXSize <= 0 || kernel.nSrcYSize <= 0 || kernel.nBands != 1) return;
    const std::int64_t cells = static_cast<std::int64_t>(kernel.nSrcXSize) * kernel.nSrcYSize;
    const std::size_t bytes = static_cast<std::size_t>((cells + WARP_EXTRA_ELTS + 31) / 32) * 4;
    auto* mask = static_cast<GUInt32*>(CPLMalloc(bytes));
    std::memset(mask, 0xff, bytes);
    if (MarkNoDataCells(kernel.eWorkingDataType, kernel.papabySrcImage[0], cells, *sourceNoData_, mask, pool_)) {
        kernel.panUnifiedSrcValid = mask;
    } else {
        // A null mask reads as all valid in SourceCells, and lets Filtered sum the row weights
        // once instead of testing each cell.
        CPLFree(mask);
    }
}

// What GDAL's kernel is given when GDAL makes the masks: the destination's
// validity, none valid in a chunk filled with no data, and its no-data value.
void ChunkResampler::MaskDestinationForGdal(GDALWarpKernel& kernel) {
    // Widened before multiplying: 50,000 by 50,000 cells is 2.5 billion, more than an int holds.
    const std::size_t words = (static_cast<std::size_t>(kernel.nDstXSize) * kernel.nDstYSize + 31) / 32;
    kernel.panDstValid = static_cast<GUInt32*>(CPLCalloc(words, 4));
    kernel.padfDstNoDataReal = &destinationNoData_;
}

// Every refusal comes before any output cell is written, so GDAL's kernel finds the destination as
// it was.
bool ChunkResampler::Resample(GDALWarpKernel& kernel) {
    std::optional<ChunkPlan> plan = PlanOf(kernel, makesMasks_);
    if (!plan || original_ == nullptr) return false;
    // Integer cells can't be NaN or infinite, so the scan is made for float chunks alone.
    if (plan->rule == CellRule::Filtered && kernel.eWorkingDataType == GDT_Float32) {
        const std::int64_t cells = static_cast<std::int64_t>(kernel.nSrcXSize) * kernel.nSrcYSize;
        plan->window.addsZeroWeights =
            AnyNonFiniteCell(reinterpret_cast<const float*>(kernel.papabySrcImage[0]), cells, pool_);
    }
    const RowsFunction rows = RowsFunctionOf(kernel.eWorkingDataType);
    const double* noData = makesMasks_ ? &destinationNoData_ : kernel.padfDstNoDataReal;
    // More tasks than threads let an idle worker take on rows while others are busy with costly
    // ones; the cap at the row count keeps tasks from being empty.
    const int tasks = std::min(kernel.nDstYSize, pool_.MaxThreads() * 4);
    std::latch done(tasks);
    for (int task = 0; task < tasks; ++task) {
        // Each task ends where the next begins, so the rows are covered once without gaps: 10 rows
        // in 4 tasks start at 0, 2, 5 and 7. The product is taken in long long, as it can exceed
        // an int.
        const int firstRow = static_cast<int>(static_cast<long long>(kernel.nDstYSize) * task / tasks);
        const int endRow = static_cast<int>(static_cast<long long>(kernel.nDstYSize) * (task + 1) / tasks);
        pool_.Submit([&, firstRow, endRow](int worker) {
            rows(kernel, *plan, noData, TransformerOf(worker), firstRow, endRow);
            done.count_down();
        });
    }
    // The tasks refer to the plan, the latch and other locals of this call, so it can't return
    // before all have counted down.
    done.wait();
    return true;
}

// The transformers keep state of their own, so workers transform with
// copies of the warp's, made from its description (copies answer exactly as
// the original does), each copy shared by a few workers.
SharedTransformer& ChunkResampler::TransformerOf(int worker) {
    // The same worker number gets the same copy: with 3 copies, workers 0, 3, 6 and 9 share the
    // first.
    SharedTransformer& shared = *transformers_[worker % transformers_.size()];
    std::lock_guard lock(shared.lock);
    if (shared.transformer == nullptr) {
        GDALTransformerFunc function = nullptr;
        if (serialized_ == nullptr || GDALDeserializeTransformer(serialized_, &function, &shared.transformer) != CE_None) {
            // Workers filling different copies hold different locks, so this second lock keeps
            // them from cloning the original at the same time.
            std::lock_guard cloning(cloning_);
            shared.transformer = GDALCloneTransformer(original_);
        }
    }
    // The lock ends with this call, so callers take it again for each transformation.
    return shared;
}

// Leaves original_ alone: it belongs to the warp's options, not to this object.
void ChunkResampler::DestroyClones() {
    for (auto& shared : transformers_) {
        if (shared->transformer != nullptr) GDALDestroyTransformer(shared->transformer);
        shared->transformer = nullptr;
    }
}

}  // namespace vel
