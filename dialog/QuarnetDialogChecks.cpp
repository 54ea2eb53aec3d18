// The field checks of the dialog: one step per field, run over the edited
// single-mode fields as the user leaves them or over a block of batch grid
// cells.

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "datasets/DatasetFiles.h"
#include "datasets/DatasetValidator.h"
#include "datasets/PathHelpers.h"
#include "datasets/ToolSettings.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/QuarnetDialogView.h"
#include "dialog/RequestFieldControls.h"
#include "dialog/ViewTextField.h"
#include "projection/ProjectionFileValidator.h"
#include "request/FieldCheckMessages.h"
#include "request/FieldValueChecks.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {

// The register point's two boxes, seen from the one that was edited.
struct RegisterSides {
    RequestColumn own, other;
};

namespace {

RegisterSides SidesOf(RequestColumn own) {
    return {own, own == RequestColumn::XRegister ? RequestColumn::YRegister : RequestColumn::XRegister};
}

constexpr int kReadAccess = 1;
constexpr int kAnyAccess = 0;

void Warn(MessageBoxService& boxes, std::int32_t id) { WarnOfField(boxes, id); }

// In single mode the grid options are checked last, and the first refused
// one ends the run at its field.
bool EndsTheFieldRun(FieldCheck check) {
    return check == FieldCheck::CellSize || check == FieldCheck::XRegister || check == FieldCheck::YRegister;
}

}  // namespace

// A check that refuses shows its one message; the steps in the order of the
// fields, a failing cell size or register point ending the run.
void QuarnetDialog::ValidatePendingChanges() {
    // A check that gives a field the focus raises that field's focus event,
    // which would run the checks again inside this run.
    if (checking_) return;
    const FlagScope scope(checking_);
    try {
        services_.pointer.SetHourglass();
        const CheckRun run = RunFieldChecks(CheckScope{}, 1, kRequestColumnCount);
        if (run.stopped) return;
        marks_.ClearFieldMarks();
        services_.pointer.SetArrow();
    } catch (const std::exception& e) {
        ReportFault(&e);
    } catch (...) {
        ReportFault(nullptr);
    }
}

// Every check whose column lies in the block runs; each reads the cell of
// the first row and applies to the rows first to last.
bool QuarnetDialog::ValidateBatchCells(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    return CheckCells(firstRow, lastRow, firstColumn, lastColumn).passed;
}

// A cell's check that gives a field the focus must not set off the fields'
// own checks, with the marks set for the cells.
QuarnetDialog::CheckRun QuarnetDialog::CheckCells(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    if (grid_.GetLastRow() - 1 < firstRow) return {};
    const FlagScope scope(checking_);
    const CheckRun run = RunFieldChecks(CheckScope{true, firstRow, lastRow}, firstColumn, lastColumn);
    marks_.ClearFieldMarks();
    return run;
}

// The edited fields of the columns first to last, in the order of the
// fields. In single mode a refused cell size or register point ends the run.
QuarnetDialog::CheckRun QuarnetDialog::RunFieldChecks(const CheckScope& scope, int firstColumn, int lastColumn) {
    CheckRun run;
    for (const RequestField& field : kRequestFields) {
        const int column = Number(field.column);
        bool ChangeMarks::*mark = ControlsOf(field.column).mark;
        if (field.check == FieldCheck::None || column < firstColumn || column > lastColumn || !(marks_.*mark)) continue;
        const bool passed = CheckField(field.check, scope);
        run.passed = run.passed && passed;
        if (!passed && run.failedColumn == 0) run.failedColumn = column;
        // A fault report inside a check closed the dialog.
        if (!loaded_) run.stopped = true;
        if (!passed && !scope.cells && EndsTheFieldRun(field.check)) run.stopped = true;
        if (run.stopped) break;
    }
    return run;
}

bool QuarnetDialog::CheckField(FieldCheck check, const CheckScope& scope) {
    switch (check) {
        case FieldCheck::InputDataset: return CheckInputField(scope);
        case FieldCheck::OutputDataset: return CheckOutputField(scope);
        case FieldCheck::ProjectionFile: return CheckProjectionFileField(scope);
        case FieldCheck::CellSize: return CheckCellSizeField(scope);
        case FieldCheck::XRegister: return CheckRegisterField(RequestColumn::XRegister, scope);
        case FieldCheck::YRegister: return CheckRegisterField(RequestColumn::YRegister, scope);
        case FieldCheck::None: break;
    }
    return true;
}

std::string QuarnetDialog::FirstCellOf(RequestColumn column, const CheckScope& scope) const {
    return TrimBlanks(grid_.GetCellValue(column, scope.firstRow));
}

void QuarnetDialog::EmptyCellsOf(RequestColumn column, const CheckScope& scope) {
    for (int row = scope.firstRow; row <= scope.lastRow; ++row) grid_.SetCellValue("", column, row);
}

// A field refused in single mode keeps the focus; its mark alone is cleared.
void QuarnetDialog::StopAtField(ControlId focus, RequestColumn column) {
    view_.SetFocus(focus);
    marks_.*ControlsOf(column).mark = false;
    services_.pointer.SetArrow();
}

void QuarnetDialog::FocusIfEnabled(ControlId control) {
    if (!view_.IsEnabled(control)) return;
    view_.SetFocus(control);
    fieldFocusedByCheck_ = true;
}

bool QuarnetDialog::CheckInputField(const CheckScope& scope) {
    DatasetValidator validator(services_.boxes, services_.settings);
    if (!scope.cells) {
        ViewTextField input(view_, ControlId::txtInDataset);
        if (!validator.ValidateInputDataset(input, kKindCoverageOrGrid, "", kReadAccess)) return false;
        const std::string path = view_.Text(ControlId::txtInDataset);
        ApplyInputKind(path, IsGrid(path));
        return true;
    }
    std::string path = FirstCellOf(RequestColumn::Input, scope);
    lastCheckPassed_ = validator.ValidateInputDatasetCells(path, kKindCoverageOrGrid, grid_,
                                                           Number(RequestColumn::Input), scope.firstRow,
                                                           scope.lastRow, "", kReadAccess);
    if (lastCheckPassed_) ApplyInputKindToCells(path, IsGrid(path), scope);
    return lastCheckPassed_;
}

// The checked rows take the input's kind; the fields follow only when they
// show one of them, so that checking other rows leaves the request row alone.
void QuarnetDialog::ApplyInputKindToCells(const std::string& path, bool isGrid, const CheckScope& scope) {
    const int current = grid_.CurrentRow();
    if (current >= scope.firstRow && current <= scope.lastRow) {
        ApplyInputKind(path, isGrid);
    } else {
        std::string folder = GetParentFolder(path);
        services_.settings.SaveInputPath(folder);
        ShowInputPathTips();
    }
    for (int row = scope.firstRow; row <= scope.lastRow; ++row) {
        grid_.SetCellValue(isGrid ? kGridType : kCoverType, RequestColumn::Type, row);
    }
}

// A valid name that is new, unless (in the field) it is the input itself,
// which it replaces.
bool QuarnetDialog::CheckOutputField(const CheckScope& scope) {
    DatasetValidator validator(services_.boxes, services_.settings);
    if (scope.cells) {
        const std::string output = FirstCellOf(RequestColumn::Output, scope);
        for (int row = scope.firstRow; row <= scope.lastRow; ++row) {
            std::string cell = output;
            int mode = 0;
            lastCheckPassed_ =
                validator.ValidateOutputDatasetCells(cell, grid_, Number(RequestColumn::Output), row, row, "", mode);
        }
    } else {
        ViewTextField output(view_, ControlId::txtOutDataset);
        int mode = kOutputNameOnly;
        lastCheckPassed_ = validator.ValidateOutputDataset(output, "", mode);
        if (lastCheckPassed_ && view_.Text(ControlId::txtInDataset) != view_.Text(ControlId::txtOutDataset)) {
            int mustBeNew = kOutputMustBeNew;
            lastCheckPassed_ = validator.ValidateOutputDataset(output, "", mustBeNew);
        }
    }
    if (lastCheckPassed_) ShowOutputPathTip();
    return lastCheckPassed_;
}

bool QuarnetDialog::CheckProjectionFileField(const CheckScope& scope) {
    DatasetValidator validator(services_.boxes, services_.settings);
    std::string path;
    if (scope.cells) {
        path = FirstCellOf(RequestColumn::PrjFile, scope);
        if (!validator.ValidateInputFileCells(path, grid_, Number(RequestColumn::PrjFile), scope.firstRow,
                                              scope.lastRow, "", kAnyAccess)) {
            return false;
        }
    } else {
        ViewTextField prjFile(view_, ControlId::txtPrjFile);
        if (!validator.ValidateInputFile(prjFile, "", kAnyAccess)) return false;
        path = view_.Text(ControlId::txtPrjFile);
    }
    ProjectionFileValidator check(*keywords_, projectionState_, services_.boxes, services_.numbers, services_.reporter,
                                  *this);
    const bool accepted = check.ValidateProjectionFile(path);
    if (scope.cells) {
        if (accepted) lastCheckPassed_ = true;
        else EmptyCellsOf(RequestColumn::PrjFile, scope);
    } else if (accepted) {
        std::string folder = GetParentFolder(path);
        services_.settings.SaveInputPath(folder);
        ShowInputPathTips();
    } else {
        view_.SetText(ControlId::txtPrjFile, "");
        view_.SetFocus(ControlId::txtPrjFile);
    }
    return accepted;
}

// A number, or left out: "<optional>" in the field, and in the cells also
// nothing, which is what a coverage's cells hold.
bool QuarnetDialog::CheckCellSizeField(const CheckScope& scope) {
    const std::string value =
        scope.cells ? FirstCellOf(RequestColumn::CellSize, scope) : view_.Text(ControlId::txtCellSize);
    const FieldVerdict verdict =
        CheckCellSizeValue(value, scope.cells ? ValueScope::Cells : ValueScope::Field, services_.numbers);
    if (verdict.passed) return true;
    Warn(services_.boxes, verdict.messageId);
    if (scope.cells) {
        view_.SetText(ControlId::txtCellSize, "");
        EmptyCellsOf(RequestColumn::CellSize, scope);
    } else {
        view_.SetText(ControlId::txtCellSize, UnsetOptionText());
        StopAtField(ControlId::txtCellSize, RequestColumn::CellSize);
    }
    return false;
}

// For a grid: a number in the edited box, and the other box given too. The
// cells are those of the checked rows' requests, which need not be the
// request row's.
bool QuarnetDialog::CheckRegisterField(RequestColumn column, const CheckScope& scope) {
    const std::string type = scope.cells ? grid_.GetCellValue(RequestColumn::Type, scope.firstRow) : CurrentType();
    if (type != kGridType) return true;
    return scope.cells ? CheckRegisterCells(SidesOf(column), scope) : CheckRegisterBoxes(SidesOf(column));
}

// A refused box keeps the focus; one that is not a number is emptied.
bool QuarnetDialog::CheckRegisterBoxes(const RegisterSides& sides) {
    const ControlId box = *TextBoxOf(sides.own), otherBox = *TextBoxOf(sides.other);
    const RegisterVerdict check = CheckRegisterValue(sides.own, TrimBlanks(view_.Text(box)),
                                                     TrimBlanks(view_.Text(otherBox)), ValueScope::Field,
                                                     services_.numbers);
    if (check.verdict.passed) return true;
    if (check.verdict.messageId != 0) Warn(services_.boxes, check.verdict.messageId);
    if (check.verdict.messageId == kRegisterNotNumeric) view_.SetText(box, "");
    StopAtField(check.aboutOther ? otherBox : box, sides.own);
    return false;
}

// The cells that lack a value are highlighted; a value that is not a number
// is emptied from the cells; the box concerned takes the focus.
bool QuarnetDialog::CheckRegisterCells(const RegisterSides& sides, const CheckScope& scope) {
    const ControlId box = *TextBoxOf(sides.own), otherBox = *TextBoxOf(sides.other);
    const RegisterVerdict check = CheckRegisterValue(sides.own, FirstCellOf(sides.own, scope),
                                                     FirstCellOf(sides.other, scope), ValueScope::Cells,
                                                     services_.numbers);
    if (check.verdict.passed) return true;
    Warn(services_.boxes, check.verdict.messageId);
    const auto highlight = [&](RequestColumn column) {
        grid_.HighLightCells(Number(column), scope.lastRow, Number(column), scope.firstRow);
    };
    if (check.aboutOther) {
        highlight(sides.other);
        if (sides.other == RequestColumn::XRegister) view_.SetText(otherBox, "");
        FocusIfEnabled(otherBox);
        return false;
    }
    view_.SetText(box, "");
    if (check.verdict.messageId == kRegisterNotNumeric) {
        EmptyCellsOf(sides.own, scope);
    } else {
        highlight(sides.own);
    }
    FocusIfEnabled(box);
    return false;
}

}  // namespace quarnet
