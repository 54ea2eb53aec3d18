/*
 * Finds a dataset's tables in arc.dir and rebuilds each one from its directory record, its field
 * definitions and its data path. ReadDatasetTables walks the directory, picks the records that
 * qualify and locates their two files; ReadStoredTable then checks the record, has the fields
 * decoded and resolves where the data lies. The byte helpers take offsets unchecked, so their
 * callers first make sure a full record is there. A record that does not qualify is skipped, while
 * a qualifying one with bad contents raises an error that ends the whole read.
 */
#include "platform/engine/info/InfoTableReader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <span>

#include "platform/engine/EngineError.h"
#include "platform/engine/info/InfoRecords.h"

namespace vel::info {
namespace {

namespace fs = std::filesystem;

// Far above any real info file; a larger one is damaged, not read.
constexpr std::uintmax_t kLargestInfoFile = 64u << 20;

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::int16_t Int16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

std::int32_t Int32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The shifted bytes are widened to unsigned 32 bits first, since a leading byte of 0x80 or
    // more moved up by 24 would not fit a signed int. Bytes 00 00 01 02 give 258.
    return static_cast<std::int32_t>(std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
                                     std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3]);
}

std::string TextAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
    std::string text(bytes.begin() + offset, bytes.begin() + offset + size);
    const auto end = text.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::vector<std::uint8_t> ReadSmallFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw EngineError("cannot read " + path.string() + ": " + ec.message());
    if (size > kLargestInfoFile) throw EngineError(path.string() + " is too large for an info file");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has failbit without eofbit, and would otherwise pass as an
    // empty one.
    if (!in.eof() && in.fail()) throw EngineError("cannot read " + path.string());
    return bytes;
}

// The info file of that number and extension, whatever the case of its name.
fs::path FindInfoFile(const fs::path& info, int number, const std::string& extension) {
    // Only the name found on disk is lowered, so extension must be given in lower case with its
    // dot.
    const std::string wanted = InfoFileBase(number) + extension;
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the loop has nothing to visit, so the caller
    // gets an empty path as for a missing file.
    for (const auto& entry : fs::directory_iterator(info, ec)) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == wanted && entry.is_regular_file(ec)) return entry.path();
    }
    return {};
}

// The range mirrors the enumerators of FieldType, so the cast in DecodeFieldDefinitions yields a
// named one; a new type code must be added in both places.
bool IsKnownType(std::int16_t type) { return type >= 1 && type <= 6; }

struct DirectoryRecord {
    std::string name;
    int number = -1;
    int fields = 0;
    int recordLength = 0;
    std::int32_t records = 0;
    bool deleted = false;
    bool external = false;
};

DirectoryRecord DecodeDirectoryRecord(std::span<const std::uint8_t> record) {
    DirectoryRecord decoded;
    decoded.name = TextAt(record, 0, 32);
    decoded.number = NumberOfInfoFile(TextAt(record, 32, 8)).value_or(-1);
    decoded.fields = Int16At(record, 40);
    decoded.recordLength = Int16At(record, 42);
    decoded.deleted = Int16At(record, kDeletedFlagOffset) != 0;
    decoded.records = Int32At(record, 64);
    decoded.external = record[78] == 'X' && record[79] == 'X';
    return decoded;
}

StoredTable ReadStoredTable(const fs::path& info, const DirectoryRecord& record, const fs::path& nit,
                            const fs::path& dat) {
    const std::string where = "info table " + record.name + " (" + nit.string() + ")";
    if (record.fields <= 0) throw EngineError(where + ": " + std::to_string(record.fields) + " fields");
    if (record.recordLength <= 0) throw EngineError(where + ": records of " + std::to_string(record.recordLength) + " bytes");
    StoredTable stored;
    stored.table.name = record.name;
    // A negative count becomes an empty table instead of an error, unlike the field count and
    // record length above.
    stored.table.records = std::max<std::int32_t>(record.records, 0);
    stored.recordLength = record.recordLength;
    stored.table.fields = DecodeFieldDefinitions(ReadSmallFile(nit), record.fields, stored.offsets, where);
    for (std::size_t i = 0; i < stored.table.fields.size(); ++i) {
        // Offset 4 with size 4 needs 8 bytes, so a 6-byte record is refused. Offsets cannot be
        // negative, because the decoder rejects positions below 1; together the two checks keep
        // each field inside the record.
        if (stored.offsets[i] + stored.table.fields[i].size > stored.recordLength) {
            throw EngineError(where + ": field " + stored.table.fields[i].name + " lies beyond the record");
        }
    }
    const std::vector<std::uint8_t> path = ReadSmallFile(dat);
    if (path.size() < kDataPathSize) throw EngineError("info table " + record.name + ": " + dat.string() + " is cut short");
    stored.table.dataPath = TextAt(path, 0, kDataPathSize);
    // Resolved by text alone, without touching the disk: w/info joined with ../elev/vat.adf
    // becomes w/elev/vat.adf. Whether that file exists is not checked here.
    stored.dataFile = (info / stored.table.dataPath).lexically_normal();
    return stored;
}

}  // namespace

std::vector<FieldDefinition> DecodeFieldDefinitions(const std::vector<std::uint8_t>& nit, int numberOfFields,
                                                    std::vector<int>& offsets, const std::string& where) {
    std::vector<FieldDefinition> fields;
    offsets.clear();
    const std::size_t stored = nit.size() / kFieldRecordSize;
    // Deleted definitions do not count towards numberOfFields: with 3 announced and the second of
    // 4 deleted, the first, third and fourth are returned. Bytes after the last whole 144-byte
    // record are ignored.
    for (std::size_t i = 0; i < stored && static_cast<int>(fields.size()) < numberOfFields; ++i) {
        const std::span<const std::uint8_t> bytes(nit.data() + i * kFieldRecordSize, kFieldRecordSize);
        if (Int16At(bytes, 114) < 0) continue;  // a deleted field
        FieldDefinition field;
        field.name = TextAt(bytes, 0, 16);
        field.size = Int16At(bytes, 16);
        const int position = Int16At(bytes, 20);
        field.displayWidth = Int16At(bytes, 26);
        field.displayDecimals = Int16At(bytes, 28);
        const std::int16_t type = Int16At(bytes, 30);
        if (!IsKnownType(type)) throw EngineError(where + ": field " + field.name + " has unknown type " + std::to_string(type));
        field.type = static_cast<FieldType>(type);
        if (field.size <= 0 || position < 1) {
            throw EngineError(where + ": field " + field.name + " has size " + std::to_string(field.size) +
                              " at position " + std::to_string(position));
        }
        fields.push_back(field);
        offsets.push_back(position - 1);
    }
    if (static_cast<int>(fields.size()) < numberOfFields) {
        throw EngineError(where + ": " + std::to_string(numberOfFields) + " fields announced, " +
                          std::to_string(fields.size()) + " defined");
    }
    return fields;
}

std::vector<StoredTable> ReadDatasetTables(const fs::path& workspace, const std::string& dataset) {
    const fs::path info = workspace / "info";
    const fs::path arcDir = info / "arc.dir";
    std::error_code ec;
    if (!fs::is_regular_file(arcDir, ec)) return {};
    const std::vector<std::uint8_t> directory = ReadSmallFile(arcDir);
    // 28 characters plus the dot leave three of the 32-byte name for the extension. The dot also
    // keeps dataset ELEV from matching ELEVATION.VAT.
    const std::string prefix = UpperCase(dataset.substr(0, 28)) + ".";
    std::vector<StoredTable> tables;
    std::set<std::string> seen;
    // Stops at the last whole record: 800 bytes hold records at 0 and 380, and the 40 left over
    // are ignored.
    for (std::size_t offset = 0; offset + kArcDirRecordSize <= directory.size(); offset += kArcDirRecordSize) {
        const DirectoryRecord record =
            DecodeDirectoryRecord(std::span<const std::uint8_t>(directory.data() + offset, kArcDirRecordSize));
        if (record.deleted || !record.external || record.number < 0) continue;
        if (UpperCase(record.name).rfind(prefix, 0) != 0 || seen.count(UpperCase(record.name))) continue;
        const fs::path nit = FindInfoFile(info, record.number, ".nit");
        const fs::path dat = FindInfoFile(info, record.number, ".dat");
        if (nit.empty() || dat.empty()) continue;
        // Marked as seen only once both files are found, so a record with a missing file does not
        // hide a later one of the same name.
        seen.insert(UpperCase(record.name));
        tables.push_back(ReadStoredTable(info, record, nit, dat));
    }
    return tables;
}

}  // namespace vel::info
