#include "platform/engine/grid/BlockEncoding.h"

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

using adf::StoreBigEndian;

namespace {

// Block type codes of compressed integer blocks.
constexpr std::uint8_t kConstantBlock = 0x00;
constexpr std::uint8_t kRaw32BitBlock = 0x20;
constexpr std::uint8_t kMinimumRunsBlock = 0xDF;
constexpr std::uint8_t k8BitRunsBlock = 0xD7;
constexpr std::uint8_t k16BitRunsBlock = 0xCF;

// A run marker below 128 counts literal cells, one above 128 stands for
// 256 - marker no-data cells; so a run holds at most 127 cells.
constexpr std::size_t kLongestRun = 127;

// Where the next payload byte goes.
class Cursor {
public:
    explicit Cursor(std::uint8_t* start) : start_(start), at_(start) {}

    void Byte(std::uint8_t byte) { *at_++ = byte; }
    template <typename T>
    void BigEndian(T value) {
        StoreBigEndian(at_, value);
        at_ += sizeof(T);
    }
    std::size_t Size() const { return static_cast<std::size_t>(at_ - start_); }

private:
    std::uint8_t* start_;
    std::uint8_t* at_;
};

// The fewest two's-complement bytes that hold the block's minimum; none for 0.
int MinimumLength(std::int32_t minimum) {
    if (minimum == 0) return 0;
    for (int length = 1; length < 4; ++length) {
        const std::int64_t half = std::int64_t{1} << (8 * length - 1);
        if (minimum >= -half && minimum < half) return length;
    }
    return 4;
}

// The block type, then the minimum, which a reader adds to every stored value.
void StartPayload(Cursor& payload, std::uint8_t blockType, std::int32_t minimum) {
    payload.Byte(blockType);
    const int length = MinimumLength(minimum);
    payload.Byte(static_cast<std::uint8_t>(length));
    for (int i = length - 1; i >= 0; --i) payload.Byte(static_cast<std::uint8_t>(minimum >> (8 * i)));
}

template <int LiteralBytes>
void PutLiterals(Cursor& payload, const std::int32_t* cells, std::size_t count, std::int32_t minimum) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::uint32_t>(cells[i] - minimum);
        if constexpr (LiteralBytes == 2) payload.BigEndian(static_cast<std::uint16_t>(value));
        else if constexpr (LiteralBytes == 1) payload.Byte(static_cast<std::uint8_t>(value));
    }
}

// Alternating runs of valid cells (stored as value - minimum in LiteralBytes
// bytes each, or not at all when LiteralBytes is 0) and of no-data cells.
template <int LiteralBytes>
void PutRuns(Cursor& payload, std::span<const std::int32_t> cells, std::int32_t minimum) {
    std::size_t i = 0;
    while (i < cells.size()) {
        const bool noData = cells[i] == kIntegerNoData;
        std::size_t end = i;
        while (end < cells.size() && end - i < kLongestRun && (cells[end] == kIntegerNoData) == noData) ++end;
        const auto count = static_cast<int>(end - i);
        payload.Byte(static_cast<std::uint8_t>(noData ? 256 - count : count));
        if (!noData) PutLiterals<LiteralBytes>(payload, cells.data() + i, end - i, minimum);
        i = end;
    }
}

void PutRaw32Bit(Cursor& payload, std::span<const std::int32_t> cells) {
    StartPayload(payload, kRaw32BitBlock, 0);
    for (std::int32_t cell : cells) payload.BigEndian(cell);
}

void PadToWords(Cursor& payload) {
    if (payload.Size() % 2 != 0) payload.Byte(0);
}

}  // namespace

std::size_t EncodeBlock(std::span<const std::int32_t, kCellsPerBlock> cells, const BlockRange& range,
                        std::uint8_t* start) {
    if (!range.anyValid) return 0;
    const std::int64_t span = std::int64_t{range.maximum} - range.minimum;
    Cursor payload(start);
    if (span == 0 && !range.anyNoData) {
        StartPayload(payload, kConstantBlock, range.minimum);
    } else if (span == 0) {
        StartPayload(payload, kMinimumRunsBlock, range.minimum);
        PutRuns<0>(payload, cells, range.minimum);
    } else if (span <= 0xFF) {
        StartPayload(payload, k8BitRunsBlock, range.minimum);
        PutRuns<1>(payload, cells, range.minimum);
    } else if (span <= 0xFFFF) {
        StartPayload(payload, k16BitRunsBlock, range.minimum);
        PutRuns<2>(payload, cells, range.minimum);
    } else {
        PutRaw32Bit(payload, cells);
    }
    PadToWords(payload);
    return payload.Size();
}

}  // namespace vel::grid
