#pragma once
// Every number in the grid files is stored most significant byte first,
// whatever the machine's own byte order.

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace vel::grid {

template <typename T>
concept BigEndianValue = std::is_arithmetic_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

// Same-sized unsigned integer holding the bits of a value.
template <typename T>
auto BitsOf(T value) {
    if constexpr (sizeof(T) == 1) return std::bit_cast<std::uint8_t>(value);
    else if constexpr (sizeof(T) == 2) return std::bit_cast<std::uint16_t>(value);
    else if constexpr (sizeof(T) == 4) return std::bit_cast<std::uint32_t>(value);
    else return std::bit_cast<std::uint64_t>(value);
}

// Stores value at bytes[offset ...]; the caller sized bytes.
template <BigEndianValue T>
void PutBigEndian(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
    const auto bits = BitsOf(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * (sizeof(T) - 1 - i)));
    }
}

template <BigEndianValue T>
void AppendBigEndian(std::vector<std::uint8_t>& bytes, T value) {
    const std::size_t offset = bytes.size();
    bytes.resize(offset + sizeof(T));
    PutBigEndian(std::span<std::uint8_t>(bytes), offset, value);
}

}  // namespace vel::grid
