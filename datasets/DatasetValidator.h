#pragma once
// The validators of every dataset or file name the user types, browses to or
// drops. Each accepts the entry (completing a bare name with the remembered
// folder and remembering the folder in turn) or refuses it with exactly one
// warning and puts the previous value back.

#include <string>

namespace quarnet {

class EditableCells;
class MessageBoxService;
class TextField;
class ToolSettings;
class ValidationEntry;

// What an input dataset field accepts.
enum DatasetKind { kKindCoverage = 1, kKindGrid = 14, kKindCoverageOrGrid = 19 };
// The tool writes to the input: a read-only input is refused.
inline constexpr int kAccessWrite = 2;
// Output modes: the output must be new, or only its name and folder are checked.
inline constexpr int kOutputMustBeNew = 2;
inline constexpr int kOutputNameOnly = 1;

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
    bool Refuse(ValidationEntry& entry, const std::string& previous, int code, const std::string& subject,
                const std::string& extension = "");
    void RememberInputFolder(const std::string& path) const;
    void RememberOutputFolder(const std::string& folder) const;

    MessageBoxService& boxes_;
    const ToolSettings& settings_;
};

}  // namespace quarnet
