/*
 * Takes a typed name from its entry to a verdict and then to a reaction. The public text box and
 * cell forms wrap their target in a ValidationEntry, so that InputDataset, InputFile and
 * OutputDataset can treat both alike. Each of these calls OpenEntry first, which trims, screens
 * and completes the name, then hands a check's verdict to React, and saves the folder in the
 * settings only after a pass. That saved folder completes the next bare name. ValidateOutputFile
 * follows the same path without an entry, so it has nothing to put back.
 */
#include "datasets/DatasetValidator.h"

#include "common/AsciiText.h"
#include "datasets/CellsEntry.h"
#include "datasets/EntryMessages.h"
#include "datasets/FieldEntry.h"
#include "datasets/PathHelpers.h"
#include "datasets/PathRules.h"
#include "datasets/ToolSettings.h"

namespace quarnet {
namespace {

constexpr int kInputFolder = 1;
constexpr int kOutputFolder = 2;

// The scope changes the wording of some messages and, for an output dataset, the order of two
// checks.
EntryScope ScopeOf(const ValidationEntry& entry) { return entry.IsCells() ? EntryScope::Cells : EntryScope::Field; }

}  // namespace

// A saved folder "work" and the name "roads" give "Work", one separator, then "roads"; a folder
// that already ends in a separator gets no second one. Without a saved folder the name comes back
// bare.
std::string DatasetValidator::PrefixDefaultPath(const std::string& name, int which) const {
    std::string folder = which == kInputFolder ? settings_.GetInputPath() : settings_.GetOutputPath();
    if (folder.empty()) return name;
    if (folder.front() != PathRules::kSeparator) folder = CapitalizeFirst(folder);
    if (folder.back() != PathRules::kSeparator) folder += PathRules::kSeparator;
    return folder + name;
}

void DatasetValidator::RememberInputFolder(const std::string& path) const {
    std::string folder = GetParentFolder(path);
    settings_.SaveInputPath(folder);
}

void DatasetValidator::RememberOutputFolder(const std::string& folder) const {
    std::string remembered = folder;
    settings_.SaveOutputPath(remembered);
}

// The opening every field and cell form shares. False ends the validation.
bool DatasetValidator::OpenEntry(ValidationEntry& entry, const std::string& previous, int which, std::string& path) {
    path = entry.TrimmedText();
    // Unchanged text returns false with no message and no new check, so false from a validator
    // does not always mean a refusal. Testing this before the empty case also means that nothing
    // is written back when both are empty.
    if (path == previous) return false;
    if (path.empty()) {
        entry.RestoreEmpty(previous);
        return false;
    }
    // Comes before Complete, which writes the text back into the box or the cells.
    if (!React(entry, previous, CheckEntryText(path))) return false;
    // From here on path is what Complete returned, so the checks see the same completed name that
    // the entry was given.
    if (IsBareName(path)) path = entry.Complete(PrefixDefaultPath(path, which));
    return true;
}

bool DatasetValidator::React(ValidationEntry& entry, const std::string& previous, const EntryVerdict& verdict) {
    if (verdict.passed) return true;
    ShowEntryRefusal(boxes_, verdict);
    entry.Refuse(previous);
    return false;
}

bool DatasetValidator::InputDataset(ValidationEntry& entry, int kind, const std::string& previous, int access) {
    std::string path;
    if (!OpenEntry(entry, previous, kInputFolder, path)) return false;
    if (!React(entry, previous, CheckInputDatasetValue(path, kind, access, ScopeOf(entry)))) return false;
    // Reached only after a pass, so a refused path never changes the folder used to complete the
    // next bare name.
    RememberInputFolder(path);
    return true;
}

bool DatasetValidator::InputFile(ValidationEntry& entry, const std::string& previous, int access,
                                 const std::string& extension) {
    std::string path;
    if (!OpenEntry(entry, previous, kInputFolder, path)) return false;
    if (!React(entry, previous, CheckInputFileValue(path, access, extension))) return false;
    RememberInputFolder(path);
    return true;
}

bool DatasetValidator::OutputDataset(ValidationEntry& entry, const std::string& previous, int& mode) {
    // Set before the entry is opened, so the caller's mode changes from 0 to 2 even when the
    // validation then returns false.
    if (mode == 0) mode = kOutputMustBeNew;
    std::string path;
    if (!OpenEntry(entry, previous, kOutputFolder, path)) return false;
    if (!React(entry, previous, CheckOutputDatasetValue(path, mode, ScopeOf(entry)))) return false;
    RememberOutputFolder(GetParentFolder(path));
    return true;
}

bool DatasetValidator::ValidateInputDataset(TextField& box, int kind, const std::string& previous, int access) {
    FieldEntry entry(box);
    return InputDataset(entry, kind, previous, access);
}

bool DatasetValidator::ValidateInputFile(TextField& box, const std::string& previous, int access,
                                         const std::string& extension) {
    FieldEntry entry(box);
    return InputFile(entry, previous, access, extension);
}

bool DatasetValidator::ValidateOutputDataset(TextField& box, const std::string& previous, int& mode) {
    FieldEntry entry(box);
    return OutputDataset(entry, previous, mode);
}

bool DatasetValidator::ValidateInputDatasetCells(std::string& value, int kind, EditableCells& grid, int column,
                                                 int firstRow, int lastRow, const std::string& previous, int access) {
    // The entry refers to the caller's own string, which therefore stays trimmed or completed
    // after the call.
    CellsEntry entry(value, grid, column, firstRow, lastRow);
    return InputDataset(entry, kind, previous, access);
}

bool DatasetValidator::ValidateInputFileCells(std::string& value, EditableCells& grid, int column, int firstRow,
                                              int lastRow, const std::string& previous, int access,
                                              const std::string& extension) {
    CellsEntry entry(value, grid, column, firstRow, lastRow);
    return InputFile(entry, previous, access, extension);
}

bool DatasetValidator::ValidateOutputDatasetCells(std::string& value, EditableCells& grid, int column, int firstRow,
                                                  int lastRow, const std::string& previous, int& mode) {
    CellsEntry entry(value, grid, column, firstRow, lastRow);
    return OutputDataset(entry, previous, mode);
}

// The completed path serves only the check and the remembered folder; the caller gets back just
// true or false. A blank path gives false without a message.
bool DatasetValidator::ValidateOutputFile(const std::string& rawPath, const std::string& extension) {
    std::string path = TrimBlanks(rawPath);
    if (path.empty()) return false;
    if (IsBareName(path)) {
        // In a bare name these two get the general reserved-characters message, before any folder
        // is put in front. Other reserved characters are left to CheckOutputFileValue, which names
        // the one it finds.
        if (path.find_first_of("<>") != std::string::npos) {
            ShowEntryRefusal(boxes_, EntryVerdict::Refuse(kEntryReservedCharacters, path));
            return false;
        }
        path = PrefixDefaultPath(path, kOutputFolder);
    }
    const EntryVerdict verdict = CheckOutputFileValue(path, extension);
    if (!verdict.passed) {
        ShowEntryRefusal(boxes_, verdict);
        return false;
    }
    RememberOutputFolder(GetParentFolder(path));
    return true;
}

}  // namespace quarnet
