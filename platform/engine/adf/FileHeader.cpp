/*
 * Converts the file header between its four fields and their big-endian bytes. Encode and Decode
 * use the same offsets, so a field moved in one must move in the other. The bytes between the
 * fields are written as zeros and ignored on reading.
 */
#include "platform/engine/adf/FileHeader.h"

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/base/EngineError.h"

namespace vel::adf {
namespace {

// The shifted bytes are widened to unsigned first, so a top byte of 0x80 or more cannot overflow a
// signed int. The bytes 00 00 27 0A give 9994.
std::int32_t Int32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
                                     std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3]);
}

}  // namespace

std::array<std::uint8_t, kFileHeaderBytes> FileHeader::Encode() const {
    std::array<std::uint8_t, kFileHeaderBytes> header{};
    const std::span<std::uint8_t> bytes(header);
    PutBigEndian(bytes, 0, signature);
    PutBigEndian(bytes, 4, precisionCode);
    PutBigEndian(bytes, 8, recordWords);
    PutBigEndian(bytes, 24, fileWords);
    return header;
}

FileHeader FileHeader::Decode(std::span<const std::uint8_t, kFileHeaderBytes> bytes, const std::string& where) {
    FileHeader header;
    header.signature = Int32At(bytes, 0);
    header.precisionCode = Int32At(bytes, 4);
    header.recordWords = Int32At(bytes, 8);
    header.fileWords = Int32At(bytes, 24);
    if (header.signature != kSignature && header.signature != kFixedRecordSignature) {
        throw EngineError(where + " has no coverage file header (signature " + std::to_string(header.signature) + ")");
    }
    return header;
}

}  // namespace vel::adf
