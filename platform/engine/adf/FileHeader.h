#pragma once
// The 100-byte header that begins the grid's tile files and most coverage
// files: a signature, a precision code (coverages), a fixed record length
// in words (0 when records vary) and the length of the whole file in words.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vel::adf {

inline constexpr std::size_t kFileHeaderBytes = 100;
inline constexpr std::int32_t kSignature = 9994;
// Files with fixed records (lab.adf, par.adf) carry this one.
inline constexpr std::int32_t kFixedRecordSignature = 9993;

struct FileHeader {
    std::int32_t signature = kSignature;
    std::int32_t precisionCode = 0;
    std::int32_t recordWords = 0;
    std::int32_t fileWords = 0;

    std::array<std::uint8_t, kFileHeaderBytes> Encode() const;
    // Raises EngineError naming `where` unless the signature is one of the two.
    static FileHeader Decode(std::span<const std::uint8_t, kFileHeaderBytes> bytes, const std::string& where);
};

}  // namespace vel::adf
