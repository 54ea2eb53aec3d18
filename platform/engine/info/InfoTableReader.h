#pragma once
// Reads a dataset's tables back from its workspace's info folder: the active
// arc.dir records named "<DATASET>.", their field definitions and where their
// records are. Every count and size read is checked against the files, so a
// damaged or hostile info folder is refused with a message naming the file
// instead of being trusted.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/info/InfoTable.h"

namespace vel::info {

// A table as it is stored: its definition, where each field starts in a
// record (from 0) and how long the stored records are.
struct StoredTable {
    ExternalTable table;  // dataPath as the .dat holds it
    std::vector<int> offsets;
    int recordLength = 0;
    std::filesystem::path dataFile;  // the records' file, resolved against info/
};

// The external tables of dataset (its folder name, any case) in the info
// folder of workspace, in arc.dir order; the first active record of a name
// wins, as readers take it. Records whose .nit or .dat is missing are passed
// over. Raises EngineError naming the file for an unreadable arc.dir or .nit.
std::vector<StoredTable> ReadDatasetTables(const std::filesystem::path& workspace, const std::string& dataset);

// The fields of a .nit file, numberOfFields active ones; exposed for fuzzing.
std::vector<FieldDefinition> DecodeFieldDefinitions(const std::vector<std::uint8_t>& nit, int numberOfFields,
                                                    std::vector<int>& offsets, const std::string& where);

}  // namespace vel::info
