/*
 * Carries a table over to a coverage of another name or precision. The constructor checks the size
 * of the data file and derives the new definition, output_, from the stored one, keeping the
 * fields in the same order and number. ReadRecords hands out stored records, Decode splits one by
 * the source's field sizes, and Encode writes it by the output's sizes, which is where the
 * precision changes. Because the fields match by index, a decoded record can go straight to
 * Encode.
 */
#include "platform/engine/coverage/TableCopy.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "common/AsciiCase.h"
#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/CoverageWriter.h"
#include "platform/engine/coverage/RecordBytes.h"
#include "platform/engine/files/InputFile.h"

namespace vel::coverage {
namespace {

// Tells which fields take the precision of the coverage; a float field not named here keeps its
// stored size. Both names are compared in upper case.
bool IsCoordinateField(const std::string& kind, const std::string& field) {
    static const std::set<std::string> bounds{"XMIN", "YMIN", "XMAX", "YMAX"};
    if (kind == "BND") return bounds.count(field) > 0;
    if (kind == "TIC") return field == "XTIC" || field == "YTIC";
    if (kind == "PAT") return field == "AREA" || field == "PERIMETER";
    if (kind == "AAT") return field == "LENGTH";
    return false;
}

// The data file of 2.12.3: <ext>.adf, or <subclass>.<ext> for a subclass table.
std::string DataFileName(const std::string& kind, const std::string& subclass, Precision precision) {
    // Precision plays no part here: subclass MAIN of kind PAT gives main.pat in either one.
    if (!subclass.empty()) return AsciiLower(subclass) + "." + AsciiLower(kind);
    if (kind == "BND") return BoundsFileName(precision);
    if (kind == "TIC") return TicsFileName(precision);
    return AsciiLower(kind) + ".adf";
}

// Bytes of stored records read at once.
constexpr std::size_t kReadBytes = 1u << 20;

std::string DataFileOf(const info::StoredTable& table) {
    return "Project: the data file " + table.dataFile.string() + " of table " + table.table.name;
}

void CheckWholeRecords(const info::StoredTable& table) {
    // A table without a data file passes here; StoredRecords then gives 0 and ReadRecords raises
    // an error.
    if (!table.data || table.recordLength <= 0) return;
    const auto length = static_cast<std::uint64_t>(table.recordLength);
    // For example, 100 bytes in records of 24 leave 4 over and are refused.
    if (table.dataBytes % length != 0) {
        throw EngineError(DataFileOf(table) + " ends inside a record: its " + std::to_string(table.dataBytes) +
                          " bytes are not whole records of " + std::to_string(length) + " bytes.");
    }
    const std::uint64_t records = table.dataBytes / length;
    // A count of zero in the definition is not compared, so the number of records then comes from
    // the file's size alone.
    if (table.table.records > 0 && records != static_cast<std::uint64_t>(table.table.records)) {
        throw EngineError(DataFileOf(table) + " holds " + std::to_string(records) + " records, and arc.dir gives the table " +
                          std::to_string(table.table.records) + ".");
    }
}

}  // namespace

TableCopy::TableCopy(info::StoredTable source, const std::string& oldName, const std::string& newName,
                     Precision precision)
    : source_(std::move(source)) {
    CheckWholeRecords(source_);
    const std::string oldCover = AsciiUpper(oldName.substr(0, 28));
    const std::string newCover = AsciiUpper(newName);
    // Only the length of the old name is used, to skip it and one separator: ROADS.PATMAIN with
    // old name roads leaves PATMAIN, which is kind PAT and subclass MAIN. The min keeps substr
    // from throwing when the table name is shorter than that.
    const std::string rest = source_.table.name.substr(std::min(source_.table.name.size(), oldCover.size() + 1));
    kind_ = AsciiUpper(rest.substr(0, 3));
    const std::string subclass = rest.size() > 3 ? rest.substr(3) : std::string();
    fileName_ = DataFileName(kind_, subclass, precision);
    output_.name = newCover + "." + AsciiUpper(rest);
    output_.dataPath = "../" + AsciiLower(newName) + "/" + fileName_;
    const std::size_t coordinateSize = CoordinateSize(precision);
    // Each field is a copy, so source_ keeps the stored sizes that Decode needs.
    for (info::FieldDefinition field : source_.table.fields) {
        // Only a table without a subclass has these two fields renamed, as from ROADS# to
        // STREETS#.
        if (rest.size() == 3 && field.name == oldCover + "#") field.name = newCover + "#";
        else if (rest.size() == 3 && field.name == oldCover + "-ID") field.name = newCover + "-ID";
        // The display format is replaced only together with the size; a field already of the right
        // size keeps its own.
        if (field.type == info::FieldType::BinaryFloat && IsCoordinateField(kind_, field.name) &&
            static_cast<std::size_t>(field.size) != coordinateSize) {
            field.size = static_cast<std::int16_t>(coordinateSize);
            field.displayWidth = coordinateSize == 4 ? 12 : 18;
            field.displayDecimals = coordinateSize == 4 ? 3 : 5;
        }
        output_.fields.push_back(field);
    }
    // Starts at zero whatever the source holds, as Encode counts the records.
    output_.records = 0;
}

// Searches the output's names, so a renamed field is found under its new name only. The index also
// serves for records made by Decode.
std::optional<std::size_t> TableCopy::Field(const std::string& name) const {
    for (std::size_t i = 0; i < output_.fields.size(); ++i) {
        if (output_.fields[i].name == name) return i;
    }
    return std::nullopt;
}

std::int64_t TableCopy::StoredRecords() const {
    if (!source_.data || source_.recordLength <= 0) return 0;
    return static_cast<std::int64_t>(source_.dataBytes / static_cast<std::uint64_t>(source_.recordLength));
}

void TableCopy::ReadRecords(const std::function<void(std::span<const std::uint8_t>)>& each) const {
    if (!source_.data) throw EngineError(DataFileOf(source_) + " does not exist.");
    const auto length = static_cast<std::size_t>(source_.recordLength);
    // Holds whole records only, and at least one however long, so none is split between reads: for
    // a length of 24 it is 43690 records, 1048560 bytes.
    std::vector<std::uint8_t> batch(std::max<std::size_t>(1, kReadBytes / length) * length);
    const std::uint64_t end = static_cast<std::uint64_t>(StoredRecords()) * length;
    for (std::uint64_t offset = 0; offset < end;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(batch.size(), end - offset));
        const std::ptrdiff_t got = files::ReadFullyAt(source_.data->Get(), offset, std::span(batch.data(), wanted));
        if (got < 0) throw EngineError(DataFileOf(source_) + " cannot be read: " + std::strerror(errno) + ".");
        if (static_cast<std::size_t>(got) < wanted) {
            throw EngineError(DataFileOf(source_) + " cannot be read: it shrank while it was read.");
        }
        // The spans point into batch, which the next read overwrites, so the callback must copy
        // what it wants to keep.
        for (std::size_t at = 0; at < wanted; at += length) each(std::span<const std::uint8_t>(batch.data() + at, length));
        offset += wanted;
    }
}

TableRecord TableCopy::Decode(std::span<const std::uint8_t> stored) const {
    TableRecord record(source_.table.fields.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        const info::FieldDefinition& field = source_.table.fields[i];
        // Each field gets a reader over its own bytes alone, so a field too short for its type
        // raises an error naming it instead of running into the next field.
        RecordBytes bytes(stored.subspan(static_cast<std::size_t>(source_.offsets[i]), static_cast<std::size_t>(field.size)),
                          "field " + field.name + " of table " + source_.table.name);
        if (field.type == info::FieldType::BinaryInteger) {
            // An integer size other than 2 is read as 4 bytes, and below a float size other than 4
            // as 8; Encode makes the same choice.
            record[i].number = field.size == 2 ? bytes.Int16() : bytes.Int32();
        } else if (field.type == info::FieldType::BinaryFloat) {
            record[i].number = field.size == 4 ? bytes.Float32() : bytes.Float64();
        } else {
            const auto text = bytes.Take(static_cast<std::size_t>(field.size));
            record[i].text.assign(text.begin(), text.end());
        }
    }
    return record;
}

// Replaces the contents of out, so one buffer can serve for many records. The record needs an
// entry for each output field.
void TableCopy::Encode(const TableRecord& record, std::vector<std::uint8_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < output_.fields.size(); ++i) {
        const info::FieldDefinition& field = output_.fields[i];
        const double number = record[i].number;
        if (field.type == info::FieldType::BinaryInteger) {
            if (field.size == 2) adf::AppendBigEndian(out, static_cast<std::int16_t>(number));
            else adf::AppendBigEndian(out, static_cast<std::int32_t>(number));
        } else if (field.type == info::FieldType::BinaryFloat) {
            if (field.size == 4) adf::AppendBigEndian(out, static_cast<float>(number));
            else adf::AppendBigEndian(out, number);
        } else {
            std::string text = record[i].text;
            // Pads with spaces or cuts to the field's size: for size 4, AB gets two spaces and
            // ABCDE becomes ABCD.
            text.resize(static_cast<std::size_t>(field.size), ' ');
            out.insert(out.end(), text.begin(), text.end());
        }
    }
    // Fields totalling 25 bytes make a stored record of 26.
    if (out.size() % 2 != 0) out.push_back(0);
    // Every call counts as a record of the table, so encode each record once.
    ++output_.records;
}

}  // namespace vel::coverage
