#pragma once
// Copies one of a coverage's info tables under the coverage's new name: its
// name and its <COVER># and <COVER>-ID fields renamed, the coordinate fields
// (XMIN... of BND, XTIC and YTIC of TIC, AREA and PERIMETER of PAT, LENGTH of
// AAT) stored in the output's precision, and every record decoded into values
// that the caller may change before it is encoded in the new layout. The
// data file must be whole records, as many as the table's definition says.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/coverage/CoverageTypes.h"
#include "platform/engine/info/InfoTableReader.h"

namespace vel::coverage {

// A field's value: numbers for the binary fields, text for the others.
struct FieldValue {
    double number = 0;
    std::string text;
};
using TableRecord = std::vector<FieldValue>;

class TableCopy {
public:
    // source: the table as stored for the coverage oldName; newName is the
    // output coverage's folder name. Raises EngineError naming the data file
    // when it is not whole records or holds another number of them than
    // arc.dir gives the table (a count of 0 gives none).
    TableCopy(info::StoredTable source, const std::string& oldName, const std::string& newName, Precision precision);

    // "BND", "TIC", "PAT", "AAT"... the three letters after the coverage's name.
    const std::string& Kind() const { return kind_; }
    // The data file's name in the new coverage folder.
    const std::string& FileName() const { return fileName_; }
    const info::StoredTable& Source() const { return source_; }
    // The new table's definition; its record count is the number encoded so far.
    const info::ExternalTable& Output() const { return output_; }
    // The index of a field of the new table by its (new) name.
    std::optional<std::size_t> Field(const std::string& name) const;

    // The records of the data file, as it was when the table was read.
    std::int64_t StoredRecords() const;
    // Each stored record in turn, read a batch at a time; raises EngineError
    // naming the data file when it is missing, or shrank meanwhile.
    void ReadRecords(const std::function<void(std::span<const std::uint8_t>)>& each) const;

    TableRecord Decode(std::span<const std::uint8_t> stored) const;
    void Encode(const TableRecord& record, std::vector<std::uint8_t>& out);

private:
    info::StoredTable source_;
    info::ExternalTable output_;
    std::string kind_;
    std::string fileName_;
};

}  // namespace vel::coverage
