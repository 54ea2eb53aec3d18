/*
 * Checks tables and converts them to and from the fixed-size, big-endian, space-padded records of
 * the info folder. CheckTable has to come first: the encoders cut or narrow whatever does not fit
 * without a word. Encoding a table gives three pieces tied together by its number: the arc.dir
 * record, the field definitions and the data path. Decoding takes back from an arc.dir record only
 * the name, number and deleted flag, which is what a registration needs to find and reuse entries.
 */
#include "platform/engine/info/InfoRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/AsciiCase.h"
#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/base/EngineError.h"

namespace vel::info {
namespace {

using adf::PutBigEndian;

constexpr std::size_t kTableNameSize = 32;
constexpr std::size_t kFieldNameSize = 16;
// Constant words of the layout whose meaning nobody documents; written as
// every known table holds them.
constexpr std::int16_t kArcDirConstant = 132;
constexpr std::int16_t kFieldConstant = 4;

// The whole field is blanked first, so shorter text ends in spaces and empty text blanks the
// field; longer text is cut at size.
void PutText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t size, const std::string& text) {
    std::fill_n(bytes.begin() + offset, size, static_cast<std::uint8_t>(' '));
    std::copy_n(text.begin(), std::min(size, text.size()), bytes.begin() + offset);
}

// The space is refused as well, because names are padded with spaces and trailing ones are lost
// when read back.
bool IsPlainText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' ' && c < 0x7F; });
}

// Only lower-case letters fail, so digits and underscores pass.
bool IsUpperCase(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::islower(c); });
}

std::string Trimmed(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    // The explicit length of 2 keeps the zero byte in the set; a plain literal would end before
    // it. Fields padded with spaces or zeros are thus both trimmed.
    const auto end = text.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::int16_t GetInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The first byte is the high one: 0x01 0x02 gives 258, and 0xFF 0xFF gives -1.
    return static_cast<std::int16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void CheckField(const ExternalTable& table, const FieldDefinition& field) {
    const std::string where = "info table " + table.name + ", field " + field.name + ": ";
    if (field.name.empty() || field.name.size() > kFieldNameSize || !IsPlainText(field.name) ||
        !IsUpperCase(field.name)) {
        throw EngineError(where + "a field name is 1 to 16 upper-case characters");
    }
    const bool binary = field.type == FieldType::BinaryInteger || field.type == FieldType::BinaryFloat;
    // Binary integers take 2 or 4 bytes and binary floats 4 or 8; the remaining types take any
    // size above 0.
    const bool sizeFits = field.type == FieldType::BinaryInteger ? (field.size == 2 || field.size == 4)
                          : field.type == FieldType::BinaryFloat ? (field.size == 4 || field.size == 8)
                                                                 : field.size > 0;
    if (!sizeFits) {
        throw EngineError(where + "a " + (binary ? "binary" : "character") + " field cannot be " +
                          std::to_string(field.size) + " bytes");
    }
}

}  // namespace

void CheckTable(const ExternalTable& table) {
    if (table.name.empty() || table.name.size() > kTableNameSize || !IsPlainText(table.name) ||
        !IsUpperCase(table.name)) {
        throw EngineError("info table " + table.name + ": a table name is 1 to 32 upper-case characters");
    }
    // A zero byte or line break inside the path is refused too; the length of 3 is given so that
    // the zero byte is searched for.
    if (table.dataPath.empty() || table.dataPath.size() > kDataPathSize ||
        table.dataPath.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) {
        throw EngineError("info table " + table.name + ": the data path " + table.dataPath +
                          " does not fit in 80 characters");
    }
    if (table.fields.empty()) throw EngineError("info table " + table.name + " has no fields");
    for (const FieldDefinition& field : table.fields) CheckField(table, field);
    // The length is stored as a signed 16-bit word, whose largest value is 32767.
    if (RecordLength(table) > 32767) throw EngineError("info table " + table.name + ": records too long");
    if (table.records < 0) throw EngineError("info table " + table.name + ": negative record count");
}

std::string InfoFileBase(int number) {
    char base[16];
    // Pads to at least four digits: 7 gives arc0007.
    std::snprintf(base, sizeof base, "arc%04d", number);
    return base;
}

// Looks at the first seven characters only, in either case, so "arc0012.nit" and "ARC0012" both
// give 12. Other names give none, which lets callers pass every file of the folder.
std::optional<int> NumberOfInfoFile(const std::string& fileName) {
    if (fileName.size() < 7) return std::nullopt;
    if (AsciiLower(fileName.substr(0, 3)) != "arc") return std::nullopt;
    int number = 0;
    for (std::size_t i = 3; i < 7; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(fileName[i]))) return std::nullopt;
        number = number * 10 + (fileName[i] - '0');
    }
    return number;
}

ArcDirRecord EncodeArcDirRecord(const ExternalTable& table, int number) {
    // Starts as all zeros, so the bytes no line below sets stay zero.
    ArcDirRecord record{};
    std::span<std::uint8_t> bytes(record);
    PutText(bytes, 0, kTableNameSize, table.name);
    // ARC0007 fills seven of the eight bytes; the space left over is trimmed again in
    // DecodeArcDirRecord.
    PutText(bytes, 32, 8, AsciiUpper(InfoFileBase(number)));
    PutBigEndian(bytes, 40, static_cast<std::int16_t>(table.fields.size()));
    PutBigEndian(bytes, 42, static_cast<std::int16_t>(RecordLength(table)));
    PutText(bytes, 44, 16, "");
    PutBigEndian(bytes, 60, kArcDirConstant);
    PutBigEndian(bytes, kDeletedFlagOffset, std::int16_t{0});
    PutBigEndian(bytes, 64, table.records);
    PutText(bytes, 78, 2, "XX");  // the records are in the file named by the .dat
    PutText(bytes, 318, 8, "");
    return record;
}

ArcDirEntry DecodeArcDirRecord(std::span<const std::uint8_t, kArcDirRecordSize> record) {
    ArcDirEntry entry;
    entry.name = Trimmed(record.subspan(0, kTableNameSize));
    // None when the field holds no such file name; a registration then cannot reuse the entry's
    // number.
    entry.number = NumberOfInfoFile(Trimmed(record.subspan(32, 8)));
    // Any value but 0 counts as deleted, not just the 1 that DeletedFlag gives.
    entry.deleted = GetInt16(record, kDeletedFlagOffset) != 0;
    return entry;
}

// The big-endian word 1, copied over the flag's two bytes in an existing record so that the rest
// of it stays as it was read.
std::array<std::uint8_t, 2> DeletedFlag() { return {0, 1}; }

std::vector<std::uint8_t> EncodeFieldDefinitions(const ExternalTable& table) {
    std::vector<std::uint8_t> file(table.fields.size() * kFieldRecordSize, 0);
    int position = 1;  // counted from 1
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDefinition& field = table.fields[i];
        const std::span<std::uint8_t> bytes(file.data() + i * kFieldRecordSize, kFieldRecordSize);
        PutText(bytes, 0, kFieldNameSize, field.name);
        PutBigEndian(bytes, 16, field.size);
        PutBigEndian(bytes, 18, std::int16_t{-1});
        // Where the field starts within a record: fields of 4, 4 and 8 bytes start at 1, 5 and 9.
        PutBigEndian(bytes, 20, static_cast<std::int16_t>(position));
        PutBigEndian(bytes, 22, kFieldConstant);
        PutBigEndian(bytes, 24, std::int16_t{-1});
        PutBigEndian(bytes, 26, field.displayWidth);
        PutBigEndian(bytes, 28, field.displayDecimals);
        // The enumerator's own value goes into the file, so renumbering FieldType would change the
        // format.
        PutBigEndian(bytes, 30, static_cast<std::int16_t>(field.type));
        PutBigEndian(bytes, 32, std::int16_t{0});
        // Fills the words at 34, 36, 38 and 40, up to the name field at 42.
        for (std::size_t word = 0; word < 4; ++word) PutBigEndian(bytes, 34 + 2 * word, std::int16_t{-1});
        PutText(bytes, 42, 16, "");  // no alternative name
        PutBigEndian(bytes, 114, static_cast<std::int16_t>(i + 1));
        position += field.size;
    }
    return file;
}

std::vector<std::uint8_t> EncodeDataPath(const ExternalTable& table) {
    // Always the full size, whatever the path's length; ReadDataPath strips the padding.
    std::vector<std::uint8_t> file(kDataPathSize);
    PutText(file, 0, kDataPathSize, table.dataPath);
    return file;
}

}  // namespace vel::info
