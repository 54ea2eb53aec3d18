#include "datasets/DatasetValidator.h"

#include "common/AsciiText.h"
#include "common/FileNameLookup.h"
#include "resources/ResourceLibrary.h"
#include "datasets/CellsEntry.h"
#include "datasets/DatasetFiles.h"
#include "datasets/EntryMessages.h"
#include "datasets/FieldEntry.h"
#include "datasets/PathHelpers.h"
#include "datasets/PathRules.h"
#include "datasets/ToolSettings.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr std::size_t kLongestDatasetName = 13;
constexpr int kInputFolder = 1;
constexpr int kOutputFolder = 2;

// Files whose presence makes a folder a coverage, inside which no dataset may be made.
constexpr const char* kCoverageMarkers[] = {"tic.adf", "dbltic.adf", "tdenv.adf", "bnd.adf", "dblbnd.adf"};

bool HasSpace(const std::string& path) { return path.find(' ') != std::string::npos; }
bool IsBareName(const std::string& path) { return path.find(PathRules::kSeparator) == std::string::npos; }
bool StartsWithDigit(const std::string& name) { return !name.empty() && name[0] >= '0' && name[0] <= '9'; }
bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::string LastPart(const std::string& path) { return path.substr(PathRules::LastPartStart(path)); }

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// A doubled separator after the first character; the leading one of a
// network path passes, and only the first doubled separator is looked at.
std::string DoubledSeparatorPrefix(const std::string& path) {
    const std::string doubled(2, PathRules::kSeparator);
    const std::size_t at = path.find(doubled);
    if (at == std::string::npos || at == 0) return {};
    return path.substr(0, at + 2);
}

bool HasCoverageMarker(const std::string& folder) {
    for (const char* marker : kCoverageMarkers) {
        if (HasFileIgnoringCase(folder, marker)) return true;
    }
    return false;
}

bool EndsWithExtension(const std::string& path, const std::string& extension) {
    return path.size() >= 4 && EqualsIgnoreCase(std::string_view(path).substr(path.size() - 4), "." + extension);
}

std::string KindWord(int kind, bool cells) {
    switch (kind) {
        case kKindCoverage: return "coverage.";
        case kKindGrid: return "Grid.";
        default: return cells ? "Cover or Grid." : "Cover or grid.";
    }
}

bool MatchesKind(const std::string& path, int kind) {
    switch (kind) {
        case kKindCoverage: return IsCoverage(path);
        case kKindGrid: return IsGrid(path);
        case kKindCoverageOrGrid: return IsCoverage(path) || IsGrid(path);
        default: return false;
    }
}

}  // namespace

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
    if (path == previous) return false;
    if (path.empty()) {
        entry.RestoreEmpty(previous);
        return false;
    }
    // A tab or a line break would carry the rest of the name into the next
    // word of the request.
    if (HasControlCharacter(path)) return Refuse(entry, previous, kEntryHasControlCharacters, path);
    if (IsBareName(path)) path = entry.Complete(PrefixDefaultPath(path, which));
    return true;
}

bool DatasetValidator::Refuse(ValidationEntry& entry, const std::string& previous, int code,
                              const std::string& subject, const std::string& extension) {
    ShowEntryError(boxes_, code, subject, extension);
    entry.Refuse(previous);
    return false;
}

bool DatasetValidator::InputDataset(ValidationEntry& entry, int kind, const std::string& previous, int access) {
    std::string path;
    if (!OpenEntry(entry, previous, kInputFolder, path)) return false;
    if (HasSpace(path)) return Refuse(entry, previous, kEntryHasSpaces, path);
    if (!MatchesKind(path, kind)) {
        ShowWarning(boxes_, path + ResText(26011) + KindWord(kind, entry.IsCells()));
        entry.Refuse(previous);
        return false;
    }
    if (access == kAccessWrite && IsReadOnly(path)) return Refuse(entry, previous, kEntryNoWriteAccess, path);
    RememberInputFolder(path);
    return true;
}

bool DatasetValidator::InputFile(ValidationEntry& entry, const std::string& previous, int access,
                                 const std::string& extension) {
    std::string path;
    if (!OpenEntry(entry, previous, kInputFolder, path)) return false;
    if (HasSpace(path)) return Refuse(entry, previous, kEntryHasSpaces, path);
    if (!IsExistingFile(path)) return Refuse(entry, previous, kEntryDoesNotExist, path);
    if (!extension.empty() && !EndsWithExtension(path, extension)) {
        return Refuse(entry, previous, kEntryWrongExtension, path, extension);
    }
    if (access == kAccessWrite && IsReadOnly(path)) return Refuse(entry, previous, kEntryNoWriteAccess, path);
    RememberInputFolder(path);
    return true;
}

bool DatasetValidator::OutputDataset(ValidationEntry& entry, const std::string& previous, int& mode) {
    if (mode == 0) mode = kOutputMustBeNew;
    std::string path;
    if (!OpenEntry(entry, previous, kOutputFolder, path)) return false;
    if (HasSpace(path)) return Refuse(entry, previous, kEntryHasSpaces, path);
    if (const std::string prefix = DoubledSeparatorPrefix(path); !prefix.empty()) {
        return Refuse(entry, previous, kEntryPathDoesNotExist, prefix);
    }
    const std::string folder = GetParentFolder(path);
    // The cell form names the whole path, the text box form the folder.
    if (!IsExistingFolder(folder)) return Refuse(entry, previous, kEntryPathDoesNotExist, entry.IsCells() ? path : folder);
    if (IsReadOnly(folder)) return Refuse(entry, previous, kEntryNoWriteAccess, folder);
    if (mode == kOutputMustBeNew) {
        if (IsExistingFolder(path)) return Refuse(entry, previous, kEntryFolderExists, path);
        if (IsExistingFile(path)) return Refuse(entry, previous, kEntryFileExists, path);
    }
    const std::string name = LastPart(path);
    if (CharacterCount(name) > kLongestDatasetName) return Refuse(entry, previous, kEntryNameTooLong, path);
    // A hidden name names no grid or coverage: refused here, before a run
    // locks it (a lock file beside it) and sends it to the engine.
    if (IsHiddenName(name)) return Refuse(entry, previous, kEntryNameIsHidden, path);
    // The cell form looks at the leading digit before the reserved characters.
    if (entry.IsCells() && StartsWithDigit(name)) return Refuse(entry, previous, kEntryNameBeginsWithDigit, path);
    if (CheckReservedCharacters(boxes_, name)) {
        entry.Refuse(previous);
        return false;
    }
    if (StartsWithDigit(name)) return Refuse(entry, previous, kEntryNameBeginsWithDigit, path);
    if (HasCoverageMarker(folder)) return Refuse(entry, previous, kEntryInsideADataset, path);
    RememberOutputFolder(folder);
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

bool DatasetValidator::ValidateOutputFile(const std::string& rawPath, const std::string& extension) {
    std::string path = TrimBlanks(rawPath);
    if (path.empty()) return false;
    if (IsBareName(path)) {
        if (path.find_first_of("<>") != std::string::npos) {
            ShowEntryError(boxes_, kEntryReservedCharacters, path);
            return false;
        }
        path = PrefixDefaultPath(path, kOutputFolder);
    }
    auto fail = [&](int code, const std::string& subject) {
        ShowEntryError(boxes_, code, subject, extension);
        return false;
    };
    if (HasSpace(path)) return fail(kEntryHasSpaces, path);
    if (const std::string prefix = DoubledSeparatorPrefix(path); !prefix.empty()) return fail(kEntryPathDoesNotExist, prefix);
    const std::string folder = GetParentFolder(path);
    if (!IsExistingFolder(folder)) return fail(kEntryPathDoesNotExist, folder);
    if (IsReadOnly(folder)) return fail(kEntryNoWriteAccess, folder);
    if (IsExistingFolder(path)) return fail(kEntryFolderExists, path);
    if (IsExistingFile(path)) return fail(kEntryFileExists, path);
    if (!extension.empty() && !EndsWithExtension(path, extension)) return fail(kEntryWrongExtension, path);
    const std::string name = LastPart(path);
    if (StartsWithDigit(name)) return fail(kEntryNameBeginsWithDigit, path);
    if (CheckReservedCharacters(boxes_, name)) return false;
    RememberOutputFolder(folder);
    return true;
}

}  // namespace quarnet
