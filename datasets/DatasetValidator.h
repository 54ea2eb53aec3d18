#pragma once
// The validators of every dataset or file name the user types, browses to or
// drops, in a text box or a block of grid cells: each completes a bare name
// with the remembered folder, takes the verdict of the name's check
// (DatasetValueChecks.h), and reacts to it: it remembers the folder of a name
// that passes, and for one that is refused shows the check's one message and
// puts the previous value back.

#include <string>

#include "datasets/DatasetValueChecks.h"

namespace quarnet {

class EditableCells;
class MessageBoxService;
class TextField;
class ToolSettings;
class ValidationEntry;

class DatasetValidator {
public:
    DatasetValidator(MessageBoxService& boxes, const ToolSettings& settings) : boxes_(boxes), settings_(settings) {}

    // Text box forms.
    bool ValidateInputDataset(TextField& box, int kind, const std::string& previous, int access);
    bool ValidateInputFile(TextField& box, const std::string& previous, int access, const std::string& extension = "");
    // Mode 0 is taken as 2, and mode is set to 2.
    bool ValidateOutputDataset(TextField& box, const std::string& previous, int& mode);

    // Batch forms over one column of the rows firstRow to lastRow; value is trimmed in place.
    bool ValidateInputDatasetCells(std::string& value, int kind, EditableCells& grid, int column, int firstRow,
                                   int lastRow, const std::string& previous, int access);
    bool ValidateInputFileCells(std::string& value, EditableCells& grid, int column, int firstRow, int lastRow,
                                const std::string& previous, int access, const std::string& extension = "");
    bool ValidateOutputDatasetCells(std::string& value, EditableCells& grid, int column, int firstRow, int lastRow,
                                    const std::string& previous, int& mode);

    // Without a field (the builder's Save): an output file is always new.
    bool ValidateOutputFile(const std::string& path, const std::string& extension = "");

    // which = 1: the saved input folder in front of name; else the saved output folder.
    std::string PrefixDefaultPath(const std::string& name, int which) const;

private:
    bool OpenEntry(ValidationEntry& entry, const std::string& previous, int which, std::string& path);
    bool InputDataset(ValidationEntry& entry, int kind, const std::string& previous, int access);
    bool InputFile(ValidationEntry& entry, const std::string& previous, int access, const std::string& extension);
    bool OutputDataset(ValidationEntry& entry, const std::string& previous, int& mode);
    // Shows the refusal's message and puts the previous value back; true when the verdict passed.
    bool React(ValidationEntry& entry, const std::string& previous, const EntryVerdict& verdict);
    void RememberInputFolder(const std::string& path) const;
    void RememberOutputFolder(const std::string& folder) const;

    MessageBoxService& boxes_;
    const ToolSettings& settings_;
};

}  // namespace quarnet
