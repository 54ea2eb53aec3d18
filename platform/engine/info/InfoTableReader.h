#pragma once
// Reads a dataset's tables back from its workspace's info folder: the active
// arc.dir records named "<DATASET>.", their field definitions and where their
// records are. Every count and size read is checked against the files, so a
// damaged or hostile info folder is refused with a message naming the file
// instead of being trusted.
//
// Others may write the workspace: every file is opened relative to the
// folder that holds it, never through a link, without blocking, and checked
// to be a regular file; a table's data file must lie where the layout puts
// it, in info/ itself or in the dataset's own folder, and is opened here
// once, so the file checked is the file read.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/info/InfoTable.h"

namespace vel::info {

// A table as it is stored: its definition, where each field starts in a
// record (from 0) and how long the stored records are.
struct StoredTable {
    ExternalTable table;  // dataPath as the .dat holds it
    std::vector<int> offsets;
    int recordLength = 0;
    std::filesystem::path dataFile;  // the records' file, resolved against info/
    // The records' file, open; none when it does not exist.
    std::shared_ptr<const FileDescriptor> data;
    std::uint64_t dataBytes = 0;  // its size when it was opened
    // Where the definition was read, for messages: "info table POLYS.PAT (/ws/info/arc0002.nit)".
    std::string where;
};

struct DatasetTables {
    std::vector<StoredTable> tables;
    // What was passed over and why, for Warning: lines (arc.dir records that are no table's).
    std::vector<std::string> warnings;
};

// The external tables of dataset (its folder's name in workspace; the table
// names match it in any case) in the info folder of workspace, in arc.dir
// order; the first active record of a name wins, as readers take it. Records
// whose .nit or .dat is missing are passed over. Raises EngineError naming
// the file for an arc.dir that is not whole records, an unreadable .nit or
// .dat, a data path that leads anywhere but where the layout puts it, and a
// link, a FIFO or anything but a regular file where a file is read.
DatasetTables ReadDatasetTables(const std::filesystem::path& workspace, const std::string& dataset);

// The fields of a .nit file, numberOfFields active ones; exposed for fuzzing.
std::vector<FieldDefinition> DecodeFieldDefinitions(const std::vector<std::uint8_t>& nit, int numberOfFields,
                                                    std::vector<int>& offsets, const std::string& where);

// Where a data path (as a .dat holds it, relative to info/) puts the records
// of a table of dataset: the file's name, and whether it lies in info/ itself
// (else in the dataset's folder). Raises EngineError, naming where, for any
// other path: one leading elsewhere with "..", an absolute one, one into a
// folder below.
struct DataPlace {
    bool inInfo = false;
    std::string name;
};
DataPlace PlaceOfDataPath(const std::string& dataPath, const std::string& dataset, const std::string& where);

}  // namespace vel::info
