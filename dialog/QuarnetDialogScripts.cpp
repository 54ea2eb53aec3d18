// Batch scripts: the grid's requests saved as a script, and a script's
// requests opened into the fields and the grid.

#include "batch/BatchScriptReader.h"
#include "batch/BatchScriptWriter.h"
#include "batch/ScriptLines.h"
#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "common/TextSplit.h"
#include "datasets/PathHelpers.h"
#include "datasets/ToolSettings.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/QuarnetDialogView.h"
#include "dialog/RequestFieldControls.h"
#include "request/RequestFinishing.h"
#include "resources/ResourceLibrary.h"
#include "ui/FileDialogService.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr std::int32_t kTitleId = 21;           // "Quarnet"
constexpr std::int32_t kAllFilesId = 25016;     // "All files (*.*)"
constexpr std::int32_t kTeqFilesId = 25058;     // "TEQ files (*.teq)"
constexpr std::int32_t kNotInFormatId = 20001;  // "File is not in correct Zandrel format."
constexpr const char* kScriptExtension = "teq";

// The words of a Grid line holding the cell size and the register point.
constexpr int kFirstNumberWord = 7;
constexpr int kLastNumberWord = 9;

// In a locale that writes decimal commas, the numbers of the Grid lines are
// written so, to read as numbers in the dialog.
void UseLocaleDecimals(std::vector<std::string>& lines, const NumberService& numbers) {
    if (numbers.WritesDecimalPoint()) return;
    for (std::string& line : lines) {
        std::vector<std::string> words = SplitAt(line, " ");
        if (words.size() != static_cast<std::size_t>(kLastNumberWord)) continue;
        for (int w = kFirstNumberWord; w <= kLastNumberWord; ++w) {
            std::string& word = words[static_cast<std::size_t>(w - 1)];
            if (const auto point = word.find('.'); point != std::string::npos) word[point] = ',';
        }
        line = words.front();
        for (std::size_t w = 1; w < words.size(); ++w) line += " " + words[w];
    }
}

// A value a script leaves out ("#") as the grid holds it: a grid's options
// unset, anything else empty.
std::vector<std::string> CellsOfScriptValues(std::vector<std::string> values) {
    const bool grid = values.front() == kGridType;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != "#") continue;
        const RequestColumn column = ColumnAt(static_cast<int>(i) + 1);
        const bool option = column == RequestColumn::CellSize || column == RequestColumn::XRegister ||
                            column == RequestColumn::YRegister;
        values[i] = grid && option ? UnsetOptionText() : "";
    }
    return values;
}

}  // namespace

// The script chosen in the file dialog; empty when the user cancelled. The
// folder it is in is remembered, as the output's or the input's.
std::string QuarnetDialog::ChooseScriptFile(bool save) {
    services_.pointer.SetHourglass();
    FileDialogRequest request;
    request.filter = ResText(kAllFilesId) + "|*.*|" + ResText(kTeqFilesId) + "|*.teq";
    request.filterIndex = 2;
    request.defaultExtension = kScriptExtension;
    services_.pointer.SetArrow();
    if (services_.files == nullptr) return {};
    std::string path;
    if (save) {
        request.startFolder = services_.settings.GetOutputPath();
        request.refuseReadOnly = true;
        request.confirmOverwrite = false;  // the file-exists prompt asks
        path = services_.files->ChooseFileToSave(request);
        std::string folder = GetParentFolder(path);
        if (!path.empty()) services_.settings.SaveOutputPath(folder);
    } else {
        request.startFolder = services_.settings.GetInputPath();
        request.mustExist = true;
        path = services_.files->ChooseFileToOpen(request);
        std::string folder = GetParentFolder(path);
        if (!path.empty()) services_.settings.SaveInputPath(folder);
    }
    return path;
}

void QuarnetDialog::SaveBatchScript() {
    const RequestList requests = BuildRequestList();
    if (!requests || services_.fileExists == nullptr) return;
    const std::string path = ChooseScriptFile(true);
    if (path.empty()) return;
    WriteBatchScript(path, ToUpperAscii(grid_.ToolName()), ResText(kTitleId), *requests,
                     {services_.boxes, *services_.fileExists, services_.settings});
}

void QuarnetDialog::OpenBatchScript() {
    const std::string path = ChooseScriptFile(false);
    services_.pointer.SetArrow();
    if (path.empty()) return;
    const std::vector<std::string> lines = ReadBatchScript(path, ResText(kTitleId), services_.boxes);
    if (lines.empty()) {
        ShowWarning(services_.boxes, ResText(kNotInFormatId), kValidationWarningTitleId);
        return;
    }
    LoadScriptLines(lines);
}

// A fresh dialog takes the first line into its fields, from where it goes
// into the grid's first row; every other line becomes a row of its own.
// The rows loaded are checked at the end; a line of another shape ends the
// loading at once, without a check.
void QuarnetDialog::LoadScriptLines(std::vector<std::string> lines) {
    UseLocaleDecimals(lines, services_.numbers);
    const int firstLoaded = IsGridUntouched(grid_) ? 1 : grid_.RowCount();
    for (const std::string& line : lines) {
        const auto values = RowValuesOfScriptLine(line);
        if (!values) {
            ShowWarning(services_.boxes, ResText(kNotInFormatId), kValidationWarningTitleId);
            return;
        }
        const std::vector<std::string> cells = CellsOfScriptValues(*values);
        if (IsGridUntouched(grid_)) {
            grid_.SelectRow(1);
            grid_.SetActiveRowValue(cells.front(), RequestColumn::Type);
            EnableAllFields(true);
            LoadRowIntoFields(cells);
        } else {
            grid_.AddRowValues(cells);
        }
    }
    ValidateRows(firstLoaded);
}

}  // namespace quarnet
