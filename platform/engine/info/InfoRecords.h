#pragma once
// The bytes of the info folder's files: the 380-byte arc.dir record of a
// table, the 144-byte field definitions of its arcNNNN.nit and the 80-byte
// data path of its arcNNNN.dat. Every number is big-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/info/InfoTable.h"

namespace vel::info {

inline constexpr std::size_t kArcDirRecordSize = 380;
inline constexpr std::size_t kFieldRecordSize = 144;
inline constexpr std::size_t kDataPathSize = 80;
inline constexpr int kLargestTableNumber = 9999;

using ArcDirRecord = std::array<std::uint8_t, kArcDirRecordSize>;

// What registration needs to know of a record already in arc.dir.
struct ArcDirEntry {
    std::string name;           // without its padding
    std::optional<int> number;  // none when the record's ARCnnnn is unreadable
    bool deleted = false;
};

// Raises EngineError naming the table when a name, path or field does not fit the layout.
void CheckTable(const ExternalTable& table);

ArcDirRecord EncodeArcDirRecord(const ExternalTable& table, int number);
ArcDirEntry DecodeArcDirRecord(std::span<const std::uint8_t, kArcDirRecordSize> record);
// Byte offset and value of the deleted flag inside a record.
inline constexpr std::size_t kDeletedFlagOffset = 62;
std::array<std::uint8_t, 2> DeletedFlag();

std::vector<std::uint8_t> EncodeFieldDefinitions(const ExternalTable& table);
std::vector<std::uint8_t> EncodeDataPath(const ExternalTable& table);

// "arc0007": the base name of a table's .nit and .dat files.
std::string InfoFileBase(int number);
// The table number of a file named arcNNNN... (any case); none for other names.
std::optional<int> NumberOfInfoFile(const std::string& fileName);

}  // namespace vel::info
