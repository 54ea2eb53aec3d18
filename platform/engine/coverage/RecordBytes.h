#pragma once
// Reading and writing the fields of one record. The reader checks every
// field against the record's end, so a record that claims more than it
// holds is refused with a message naming it instead of being read past.

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/CoverageTypes.h"

namespace vel::coverage {

class RecordBytes {
public:
    // where names the record in messages ("arc 7 of /data/roads/arc.adf").
    RecordBytes(std::span<const std::uint8_t> bytes, std::string where) : bytes_(bytes), where_(std::move(where)) {}

    std::size_t Remaining() const { return bytes_.size() - offset_; }
    const std::string& Where() const { return where_; }

    std::int32_t Int32() {
        const auto bytes = Take(4);
        return static_cast<std::int32_t>(std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                         std::uint32_t{bytes[2]} << 8 | bytes[3]);
    }
    std::int16_t Int16() {
        const auto bytes = Take(2);
        return static_cast<std::int16_t>(bytes[0] << 8 | bytes[1]);
    }
    float Float32() { return std::bit_cast<float>(static_cast<std::uint32_t>(Int32())); }
    double Float64() {
        const std::uint64_t high = static_cast<std::uint32_t>(Int32());
        const std::uint64_t low = static_cast<std::uint32_t>(Int32());
        return std::bit_cast<double>(high << 32 | low);
    }
    double Coordinate(Precision precision) { return precision == Precision::Single ? Float32() : Float64(); }
    Point Pair(Precision precision) {
        const double x = Coordinate(precision);
        return {x, Coordinate(precision)};
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (count > Remaining()) {
            throw EngineError(where_ + " is cut short: " + std::to_string(count) + " more bytes wanted, " +
                              std::to_string(Remaining()) + " left");
        }
        const auto taken = bytes_.subspan(offset_, count);
        offset_ += count;
        return taken;
    }
    // A count read from the record, refused unless that many items of
    // itemBytes each can still follow.
    std::size_t Count(std::int64_t count, std::size_t itemBytes, const char* what) const {
        if (count < 0 || static_cast<std::uint64_t>(count) > Remaining() / itemBytes) {
            throw EngineError(where_ + " claims " + std::to_string(count) + " " + what + ", more than it holds");
        }
        return static_cast<std::size_t>(count);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::string where_;
    std::size_t offset_ = 0;
};

// Appending fields to a record being built.
inline void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) { adf::AppendBigEndian(out, value); }
inline void AppendCoordinate(std::vector<std::uint8_t>& out, double value, Precision precision) {
    if (precision == Precision::Single) adf::AppendBigEndian(out, static_cast<float>(value));
    else adf::AppendBigEndian(out, value);
}
inline void AppendPair(std::vector<std::uint8_t>& out, const Point& p, Precision precision) {
    AppendCoordinate(out, p.x, precision);
    AppendCoordinate(out, p.y, precision);
}

}  // namespace vel::coverage
