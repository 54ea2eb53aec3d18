#pragma once
// A table of a workspace's info folder whose records live in a data file
// outside it, next to the dataset they describe (a grid's vat.adf, a
// coverage's pat.adf): its name, its fields and where its records are.

#include <cstdint>
#include <string>
#include <vector>

namespace vel::info {

// The type codes of the field definitions.
enum class FieldType : std::int16_t {
    Date = 1,         // text, yyyymmdd
    Character = 2,
    IntegerText = 3,  // decimal digits as text
    NumberText = 4,   // a decimal number as text
    BinaryInteger = 5,  // 2 or 4 bytes
    BinaryFloat = 6,    // 4 or 8 bytes
};

struct FieldDefinition {
    std::string name;  // upper case, at most 16 characters
    std::int16_t size = 0;
    FieldType type = FieldType::BinaryInteger;
    std::int16_t displayWidth = 0;
    std::int16_t displayDecimals = -1;  // -1: none
};

struct ExternalTable {
    std::string name;      // "<DATASET>.<EXT>", upper case, at most 32 characters
    std::string dataPath;  // relative to info/, "/" separated, at most 80 characters
    std::vector<FieldDefinition> fields;
    std::int32_t records = 0;
};

// Fields follow each other without gaps; the record is padded to an even length.
inline int RecordLength(const ExternalTable& table) {
    int length = 0;
    for (const FieldDefinition& field : table.fields) length += field.size;
    return length + length % 2;
}

}  // namespace vel::info
