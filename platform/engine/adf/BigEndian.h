#pragma once
// Every number in the files of both folder layouts is stored most significant byte first,
// whatever the machine's own byte order.

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace vel::adf {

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

template <std::unsigned_integral Bits>
Bits ByteSwapped(Bits bits) {
    if constexpr (sizeof(Bits) == 1) return bits;
    else if constexpr (sizeof(Bits) == 2) return __builtin_bswap16(bits);
    else if constexpr (sizeof(Bits) == 4) return __builtin_bswap32(bits);
    else return __builtin_bswap64(bits);
}

// Stores value at the sizeof(T) bytes from at: one store of swapped bits,
// for the loops that write every cell of a grid.
template <BigEndianValue T>
void StoreBigEndian(std::uint8_t* at, T value) {
    auto bits = BitsOf(value);
    if constexpr (std::endian::native == std::endian::little) bits = ByteSwapped(bits);
    std::memcpy(at, &bits, sizeof bits);
}

// Stores value at bytes[offset ...]; the caller sized bytes.
template <BigEndianValue T>
void PutBigEndian(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
    StoreBigEndian(bytes.subspan(offset, sizeof(T)).data(), value);
}

template <BigEndianValue T>
void AppendBigEndian(std::vector<std::uint8_t>& bytes, T value) {
    const std::size_t offset = bytes.size();
    bytes.resize(offset + sizeof(T));
    PutBigEndian(std::span<std::uint8_t>(bytes), offset, value);
}

}  // namespace vel::adf
