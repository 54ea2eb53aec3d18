#include "platform/engine/grid/BlockEncoding.h"

#include <algorithm>

#include "platform/engine/grid/BigEndian.h"
#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {
namespace {

// Block type codes of compressed integer blocks.
constexpr std::uint8_t kConstantBlock = 0x00;
constexpr std::uint8_t kRaw32BitBlock = 0x20;
constexpr std::uint8_t kMinimumRunsBlock = 0xDF;
constexpr std::uint8_t k8BitRunsBlock = 0xD7;
constexpr std::uint8_t k16BitRunsBlock = 0xCF;

// A run marker below 128 counts literal cells, one above 128 stands for
// 256 - marker no-data cells; so a run holds at most 127 cells.
constexpr int kLongestRun = 127;

struct ValueRange {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    bool anyValid = false;
    bool anyNoData = false;
};

ValueRange RangeOf(std::span<const std::int32_t> cells) {
    ValueRange range;
    for (std::int32_t cell : cells) {
        if (cell == kIntegerNoData) {
            range.anyNoData = true;
        } else if (!range.anyValid) {
            range.minimum = range.maximum = cell;
            range.anyValid = true;
        } else {
            range.minimum = std::min<std::int64_t>(range.minimum, cell);
            range.maximum = std::max<std::int64_t>(range.maximum, cell);
        }
    }
    return range;
}

// The fewest two's-complement bytes that hold the block's minimum; none for 0.
int MinimumLength(std::int32_t minimum) {
    if (minimum == 0) return 0;
    for (int length = 1; length < 4; ++length) {
        const std::int64_t half = std::int64_t{1} << (8 * length - 1);
        if (minimum >= -half && minimum < half) return length;
    }
    return 4;
}

// A reader adds the minimum to every stored value.
void AppendMinimum(std::vector<std::uint8_t>& payload, std::int32_t minimum) {
    const int length = MinimumLength(minimum);
    payload.push_back(static_cast<std::uint8_t>(length));
    for (int i = length - 1; i >= 0; --i) payload.push_back(static_cast<std::uint8_t>(minimum >> (8 * i)));
}

void AppendLiteral(std::vector<std::uint8_t>& payload, std::uint32_t value, int literalBytes) {
    if (literalBytes == 2) AppendBigEndian(payload, static_cast<std::uint16_t>(value));
    else if (literalBytes == 1) payload.push_back(static_cast<std::uint8_t>(value));
}

// Alternating runs of valid cells (stored as value - minimum in literalBytes
// bytes each, or not at all when literalBytes is 0) and of no-data cells.
void AppendRuns(std::vector<std::uint8_t>& payload, std::span<const std::int32_t> cells, std::int32_t minimum,
                int literalBytes) {
    std::size_t i = 0;
    while (i < cells.size()) {
        const bool noData = cells[i] == kIntegerNoData;
        std::size_t end = i;
        while (end < cells.size() && end - i < kLongestRun && (cells[end] == kIntegerNoData) == noData) ++end;
        const int count = static_cast<int>(end - i);
        payload.push_back(static_cast<std::uint8_t>(noData ? 256 - count : count));
        if (!noData) {
            for (; i < end; ++i) AppendLiteral(payload, static_cast<std::uint32_t>(cells[i] - minimum), literalBytes);
        }
        i = end;
    }
}

void PadToWords(std::vector<std::uint8_t>& payload) {
    if (payload.size() % 2 != 0) payload.push_back(0);
}

std::vector<std::uint8_t> StartPayload(std::uint8_t blockType, std::int32_t minimum) {
    std::vector<std::uint8_t> payload{blockType};
    AppendMinimum(payload, minimum);
    return payload;
}

std::vector<std::uint8_t> EncodeRaw32Bit(std::span<const std::int32_t> cells) {
    std::vector<std::uint8_t> payload = StartPayload(kRaw32BitBlock, 0);
    for (std::int32_t cell : cells) AppendBigEndian(payload, cell);
    return payload;
}

}  // namespace

std::vector<std::uint8_t> EncodeBlock(std::span<const float> cells) {
    std::vector<std::uint8_t> payload;
    payload.reserve(cells.size() * sizeof(float));
    for (float cell : cells) AppendBigEndian(payload, cell);
    return payload;
}

std::vector<std::uint8_t> EncodeBlock(std::span<const std::int32_t> cells) {
    const ValueRange range = RangeOf(cells);
    if (!range.anyValid) return {};
    const auto minimum = static_cast<std::int32_t>(range.minimum);
    const std::int64_t span = range.maximum - range.minimum;
    std::vector<std::uint8_t> payload;
    if (span == 0 && !range.anyNoData) {
        payload = StartPayload(kConstantBlock, minimum);
    } else if (span == 0) {
        payload = StartPayload(kMinimumRunsBlock, minimum);
        AppendRuns(payload, cells, minimum, 0);
    } else if (span <= 0xFF) {
        payload = StartPayload(k8BitRunsBlock, minimum);
        AppendRuns(payload, cells, minimum, 1);
    } else if (span <= 0xFFFF) {
        payload = StartPayload(k16BitRunsBlock, minimum);
        AppendRuns(payload, cells, minimum, 2);
    } else {
        payload = EncodeRaw32Bit(cells);
    }
    PadToWords(payload);
    return payload;
}

}  // namespace vel::grid
