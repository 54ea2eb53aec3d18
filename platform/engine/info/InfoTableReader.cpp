/*
 * Finds a dataset's external tables by walking arc.dir record by record, then reads each match's
 * .nit for its fields and its .dat for the path of its records. ReadDatasetTables sets up a
 * TableFolders, which holds the folder handles and name listings shared by the later steps,
 * filters the decoded records and hands each match to ReadStoredTable. That function checks the
 * record's counts, decodes the fields, lets PlaceOfDataPath reduce the path to one of two
 * permitted places and opens the data file there. Damage in a matching table throws and ends the
 * whole read, while records that are no table's only add to a warning.
 */
#include "platform/engine/info/InfoTableReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <span>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/files/InputFile.h"
#include "platform/engine/info/InfoRecords.h"

namespace vel::info {
namespace {

namespace fs = std::filesystem;

// Far above any real info file; a larger one is damaged, not read.
constexpr std::size_t kLargestInfoFile = 64u << 20;
// Records of arc.dir named in a warning, at most.
constexpr std::size_t kNamedRecords = 5;

// Big-endian and signed: FF FF is 65535 after the shift and -1 after the cast. The offset is not
// checked, so callers must pass a span that is long enough.
std::int16_t Int16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

std::int32_t Int32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The shifted bytes are widened to unsigned first, so a top byte of 0x80 or more does not pass
    // through an int's sign bit. FF FF FF FE comes out as -2.
    return static_cast<std::int32_t>(std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
                                     std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3]);
}

std::string TextAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
    std::string text(bytes.begin() + offset, bytes.begin() + offset + size);
    // The explicit length of 2 keeps the NUL in the set; built from the literal alone, the string
    // would end before it and only spaces would be trimmed. Padding inside the text stays, and a
    // field of nothing but padding gives an empty string.
    const auto end = text.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool IsPrintable(const std::string& text) {
    // Accepts 0x20 to 0x7E, so control bytes, an embedded NUL and bytes above ASCII fail. An empty
    // string passes, which is why both callers test for emptiness themselves.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= ' ' && c < 0x7F; });
}

// ------------------------------------------------------------ folders by handle

// The folder name inside parent, never through a link; none when there is nothing of that name.
std::optional<files::FolderHandle> OpenChildFolder(const files::FolderHandle& parent, const std::string& name) {
    struct stat status {};
    // Only ENOENT means absent; other failures go on to OpenChild. Since links are not followed
    // here, a dangling link counts as present and is not mistaken for a missing folder.
    if (::fstatat(parent.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) return std::nullopt;
    return files::FolderHandle::OpenChild(parent, name, false);
}

// The entry of that name, exactly or else in another case, as readers match names.
std::optional<std::string> NameAnyCase(const std::vector<std::string>& names, const std::string& wanted) {
    // The exact name goes first so that a folder holding both ARC0007.NIT and arc0007.nit gives
    // the wanted one whatever the listing order. Otherwise the first match in the listing is
    // returned in its spelling on disk, which is the one that can be opened.
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return wanted;
    const std::string lower = AsciiLower(wanted);
    for (const std::string& name : names) {
        if (AsciiLower(name) == lower) return name;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ReadSmallFileAt(int folder, const std::string& name, const fs::path& shownAs) {
    const std::string bytes = files::ReadAll(files::OpenInputFileAt(folder, name, shownAs, files::Links::Refused),
                                             shownAs, kLargestInfoFile);
    return {bytes.begin(), bytes.end()};
}

std::uint64_t SizeOf(const FileDescriptor& file, const fs::path& shownAs) {
    struct stat status {};
    // Asks the open descriptor, not the path, so the size belongs to the file that was opened even
    // if its name has since been given to another.
    if (::fstat(file.Get(), &status) != 0) throw EngineError("cannot read " + shownAs.string() + ": " + std::strerror(errno));
    return static_cast<std::uint64_t>(status.st_size);
}

// ------------------------------------------------------------ arc.dir

bool IsKnownType(std::int16_t type) { return type >= 1 && type <= 6; }

// Counts and lengths stay as read, negative ones included, until ReadStoredTable refuses them;
// number is -1 when the ARCnnnn text cannot be read.
struct DirectoryRecord {
    std::string name;
    int number = -1;
    int fields = 0;
    int recordLength = 0;
    std::int32_t records = 0;
    bool deleted = false;
    bool external = false;
};

// Rejects nothing, so a damaged record of another dataset does not stop the read. The last byte
// touched is 79, well inside the 380 the caller passes.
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

// An active record any reader can take for a table: a name of text and an ARCnnnn number.
bool IsTableRecord(const DirectoryRecord& record) {
    // The deleted flag is not tested here; ReadDatasetTables drops deleted records before it asks.
    return record.number >= 0 && !record.name.empty() && IsPrintable(record.name);
}

std::string NotTablesWarning(const fs::path& arcDir, const std::vector<std::size_t>& records) {
    std::string list;
    for (std::size_t i = 0; i < std::min(records.size(), kNamedRecords); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(records[i]);
    }
    // With seven records, 2 to 8, the list reads "2, 3, 4, 5, 6, ..." while the count in the
    // message is still 7.
    if (records.size() > kNamedRecords) list += ", ...";
    return "the info folder file " + arcDir.string() + " holds " + std::to_string(records.size()) +
           (records.size() == 1 ? " record that is" : " records that are") + " no table's (record " + list +
           " of 380 bytes); passed over.";
}

// ------------------------------------------------------------ one table

bool IsPlainName(const std::string& name) {
    // The name is later opened inside a folder, so anything that could step out of that folder or
    // name the folder itself is refused.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos && IsPrintable(name);
}

// The folders a table's files are found in, each opened and listed once.
class TableFolders {
public:
    TableFolders(const fs::path& workspace, std::string dataset)
        : dataset_(std::move(dataset)), workspace_(files::FolderHandle::Open(workspace)),
          info_(OpenChildFolder(workspace_, "info")) {
        if (info_) infoNames_ = info_->Names();
    }

    bool HasInfo() const { return info_.has_value(); }
    // Info, InfoPath and OpenData for a place in info/ dereference info_, so HasInfo must have
    // returned true first.
    int Info() const { return info_->Fd(); }
    const fs::path& InfoPath() const { return info_->Path(); }
    const std::vector<std::string>& InfoNames() const { return infoNames_; }
    const std::string& Dataset() const { return dataset_; }

    // The data file of a table, opened where place puts it; none when it is not there.
    std::shared_ptr<const FileDescriptor> OpenData(const DataPlace& place, fs::path& shownAs) {
        if (place.inInfo) return OpenIn(*info_, infoNames_, place.name, shownAs);
        if (!datasetOpened_) {
            // Set before the attempt: an empty datasetFolder_ alone could not tell "not tried yet"
            // from "not there", and a missing folder would be looked up again for each table.
            datasetOpened_ = true;
            datasetFolder_ = OpenChildFolder(workspace_, dataset_);
            if (datasetFolder_) datasetNames_ = datasetFolder_->Names();
        }
        if (!datasetFolder_) {
            // The path is filled in even though nothing is opened, so that the caller can still
            // say where the records were expected.
            shownAs = workspace_.Path() / dataset_ / place.name;
            return nullptr;
        }
        return OpenIn(*datasetFolder_, datasetNames_, place.name, shownAs);
    }

private:
    static std::shared_ptr<const FileDescriptor> OpenIn(const files::FolderHandle& folder,
                                                        const std::vector<std::string>& names, const std::string& name,
                                                        fs::path& shownAs) {
        const std::optional<std::string> found = NameAnyCase(names, name);
        shownAs = folder.Path() / found.value_or(name);
        // Null means the listing has no such name in any case; shownAs then carries the name as it
        // was asked for.
        if (!found) return nullptr;
        return std::make_shared<const FileDescriptor>(
            files::OpenInputFileAt(folder.Fd(), *found, shownAs, files::Links::Refused));
    }

    std::string dataset_;
    // Must stay declared before info_: members are built in declaration order, and info_ is opened
    // through this handle.
    files::FolderHandle workspace_;
    std::optional<files::FolderHandle> info_;
    std::vector<std::string> infoNames_;
    bool datasetOpened_ = false;
    std::optional<files::FolderHandle> datasetFolder_;
    std::vector<std::string> datasetNames_;
};

StoredTable ReadStoredTable(TableFolders& folders, const DirectoryRecord& record, const std::string& nitName,
                            const std::string& datName) {
    const fs::path nit = folders.InfoPath() / nitName;
    const fs::path dat = folders.InfoPath() / datName;
    const std::string where = "info table " + record.name + " (" + nit.string() + ")";
    // A count of 0 or less would otherwise pass DecodeFieldDefinitions, whose loop would not run
    // and whose shortfall test would not fire. A record count of 0 is accepted below, as an empty
    // table.
    if (record.fields <= 0) throw EngineError(where + ": " + std::to_string(record.fields) + " fields");
    if (record.recordLength <= 0) throw EngineError(where + ": records of " + std::to_string(record.recordLength) + " bytes");
    if (record.records < 0) throw EngineError(where + ": a record count of " + std::to_string(record.records));
    StoredTable stored;
    stored.where = where;
    stored.table.name = record.name;
    stored.table.records = record.records;
    stored.recordLength = record.recordLength;
    stored.table.fields =
        DecodeFieldDefinitions(ReadSmallFileAt(folders.Info(), nitName, nit), record.fields, stored.offsets, where);
    for (std::size_t i = 0; i < stored.table.fields.size(); ++i) {
        // In a record of 16 bytes, a 4-byte field at offset 12 ends at 16 and fits; in one of 15
        // it is refused. Offsets and sizes come from 16-bit values, so the sum cannot overflow an
        // int.
        if (stored.offsets[i] + stored.table.fields[i].size > stored.recordLength) {
            throw EngineError(where + ": field " + stored.table.fields[i].name + " lies beyond the record");
        }
    }
    const std::vector<std::uint8_t> path = ReadSmallFileAt(folders.Info(), datName, dat);
    // TextAt does not check bounds, so a shorter file would be read past its end. Bytes after the
    // first 80 are ignored.
    if (path.size() < kDataPathSize) throw EngineError("info table " + record.name + ": " + dat.string() + " is cut short");
    stored.table.dataPath = TextAt(path, 0, kDataPathSize);
    const DataPlace place = PlaceOfDataPath(stored.table.dataPath, folders.Dataset(),
                                            "info table " + record.name + " (" + dat.string() + ")");
    stored.data = folders.OpenData(place, stored.dataFile);
    // A missing data file is no error here: data stays null, dataBytes stays 0 and dataFile names
    // the place that was searched.
    if (stored.data) stored.dataBytes = SizeOf(*stored.data, stored.dataFile);
    return stored;
}

}  // namespace

DataPlace PlaceOfDataPath(const std::string& dataPath, const std::string& dataset, const std::string& where) {
    std::vector<std::string> parts;
    // Splits at each slash and keeps empty parts, so "/vat.adf" becomes two parts and
    // "../grid//vat.adf" four, and neither fits the forms accepted below. An empty path gives one
    // empty part, which IsPlainName refuses.
    for (std::size_t start = 0;;) {
        const std::size_t slash = dataPath.find('/', start);
        parts.push_back(dataPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.size() == 1 && IsPlainName(parts[0])) return {true, parts[0]};
    // For dataset "grid", "../GRID/vat.adf" gives {false, "vat.adf"}. The folder part is only
    // compared, not returned; TableFolders opens the folder by the dataset name it was given.
    if (parts.size() == 3 && parts[0] == ".." && AsciiLower(parts[1]) == AsciiLower(dataset) && IsPlainName(parts[2])) {
        return {false, parts[2]};
    }
    throw EngineError(where + ": the data path " + dataPath + " leads outside the places a table's records lie: " +
                      "a file of info/ itself, or ../" + dataset + "/FILE in the dataset's own folder");
}

std::vector<FieldDefinition> DecodeFieldDefinitions(const std::vector<std::uint8_t>& nit, int numberOfFields,
                                                    std::vector<int>& offsets, const std::string& where) {
    std::vector<FieldDefinition> fields;
    offsets.clear();
    // Whole records only: 500 bytes hold 3, and the 68 left over matter only for the message when
    // too few fields are found.
    const std::size_t stored = nit.size() / kFieldRecordSize;
    for (std::size_t i = 0; i < stored && static_cast<int>(fields.size()) < numberOfFields; ++i) {
        const std::span<const std::uint8_t> bytes(nit.data() + i * kFieldRecordSize, kFieldRecordSize);
        // Tested before type and size, so leftovers in a deleted field cannot refuse the table. It
        // does not count towards numberOfFields either: with 3 announced and the second of 4
        // records deleted, records 1, 3 and 4 are taken.
        if (Int16At(bytes, 114) < 0) continue;  // a deleted field
        FieldDefinition field;
        field.name = TextAt(bytes, 0, 16);
        field.size = Int16At(bytes, 16);
        const int position = Int16At(bytes, 20);
        field.displayWidth = Int16At(bytes, 26);
        field.displayDecimals = Int16At(bytes, 28);
        const std::int16_t type = Int16At(bytes, 30);
        // Checked before the cast, which would accept any 16-bit value and leave field.type
        // matching none of the enumerators.
        if (!IsKnownType(type)) throw EngineError(where + ": field " + field.name + " has unknown type " + std::to_string(type));
        field.type = static_cast<FieldType>(type);
        // A position below 1 would become a negative offset, which the test for the record's end
        // in ReadStoredTable would let through.
        if (field.size <= 0 || position < 1) {
            throw EngineError(where + ": field " + field.name + " has size " + std::to_string(field.size) +
                              " at position " + std::to_string(position));
        }
        fields.push_back(field);
        // Stored positions count from 1 and offsets from 0, so position 5 becomes 4. Both vectors
        // grow together, and callers pair them by index.
        offsets.push_back(position - 1);
    }
    if (static_cast<int>(fields.size()) < numberOfFields) {
        const std::size_t tail = nit.size() % kFieldRecordSize;
        throw EngineError(where + ": " + std::to_string(numberOfFields) + " fields announced, " +
                          std::to_string(fields.size()) + " defined" +
                          (tail != 0 ? " (the file ends " + std::to_string(tail) + " bytes into a field's record)" : ""));
    }
    return fields;
}

DatasetTables ReadDatasetTables(const fs::path& workspace, const std::string& dataset) {
    TableFolders folders(workspace, dataset);
    if (!folders.HasInfo()) return {};
    const fs::path arcDir = folders.InfoPath() / "arc.dir";
    // A folder without arc.dir means no tables, just like a workspace without info/; neither is an
    // error.
    if (std::find(folders.InfoNames().begin(), folders.InfoNames().end(), "arc.dir") == folders.InfoNames().end()) return {};
    const std::vector<std::uint8_t> directory = ReadSmallFileAt(folders.Info(), "arc.dir", arcDir);
    // Two records make 760 bytes; a file of 800 is refused. An empty file passes and yields no
    // tables.
    if (directory.size() % kArcDirRecordSize != 0) {
        throw EngineError(arcDir.string() + " ends inside a record: its " + std::to_string(directory.size()) +
                          " bytes are not whole records of " + std::to_string(kArcDirRecordSize) + " bytes");
    }
    // Table names have 32 characters, so 28 of the dataset's name leave room for the dot and a
    // three-letter extension. The dot keeps dataset ROAD from matching ROADS.PAT.
    const std::string prefix = AsciiUpper(dataset.substr(0, 28)) + ".";
    DatasetTables found;
    std::vector<std::size_t> notTables;
    std::set<std::string> seen;
    for (std::size_t offset = 0; offset < directory.size(); offset += kArcDirRecordSize) {
        const DirectoryRecord record =
            DecodeDirectoryRecord(std::span<const std::uint8_t>(directory.data() + offset, kArcDirRecordSize));
        if (record.deleted) continue;
        if (!IsTableRecord(record)) {
            // Numbered from 1 for the message: offset 760 is record 3.
            notTables.push_back(offset / kArcDirRecordSize + 1);
            continue;
        }
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (!record.external || AsciiUpper(record.name).rfind(prefix, 0) != 0 || seen.count(AsciiUpper(record.name))) continue;
        const auto nit = NameAnyCase(folders.InfoNames(), InfoFileBase(record.number) + ".nit");
        const auto dat = NameAnyCase(folders.InfoNames(), InfoFileBase(record.number) + ".dat");
        if (!nit || !dat) continue;
        // Marked only once both files are found, so a record lacking its .nit or .dat does not
        // hide a later one of the same name.
        seen.insert(AsciiUpper(record.name));
        found.tables.push_back(ReadStoredTable(folders, record, *nit, *dat));
    }
    if (!notTables.empty()) found.warnings.push_back(NotTablesWarning(arcDir, notTables));
    return found;
}

}  // namespace vel::info
