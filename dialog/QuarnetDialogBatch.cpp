// Batch mode: switching the modes, the dialog's answers to the batch grid's
// events, the request list of a batch and the check of every row.

#include "datasets/HeldSettingWrites.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/QuarnetDialogView.h"
#include "dialog/RequestFieldControls.h"
#include "request/RequestFinishing.h"
#include "resources/ResourceLibrary.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr std::int32_t kBatchCaptionId = 25059;   // "Batch   "
constexpr std::int32_t kSingleCaptionId = 25060;  // "Single   "
constexpr std::int32_t kBatchArrowPicture = 15095;
constexpr std::int32_t kSingleArrowPicture = 15096;
constexpr std::int32_t kChooseInputId = 20009;  // "Choose an input coverage or grid..."
// The string table holds no first line for a batch without inputs.
constexpr const char* kBatchNeedsInputs = "Every row of the batch needs an input dataset.";

}  // namespace

void QuarnetDialog::SwitchMode() {
    if (batchMode_) SwitchToSingleMode();
    else SwitchToBatchMode();
}

// The dialog grows by the grid, which shows below the parameters; the rows
// stay as they are in both directions.
void QuarnetDialog::SwitchToBatchMode() {
    view_.SetText(ControlId::cmdBatch, ResText(kSingleCaptionId));
    view_.SetPicture(ControlId::picArrow, kBatchArrowPicture);
    batchMode_ = true;
    ResizeForMode();
    view_.SetVisible(ControlId::ctlBatch1, true);
    EnableAllFields(true);
}

void QuarnetDialog::SwitchToSingleMode() {
    view_.SetText(ControlId::cmdBatch, ResText(kBatchCaptionId));
    view_.SetPicture(ControlId::picArrow, kSingleArrowPicture);
    batchMode_ = false;
    ResizeForMode();
    view_.SetVisible(ControlId::ctlBatch1, false);
    EnableAllFields(true);
}

void QuarnetDialog::ResizeForMode() {
    layout_.ResizeWindow(layout_.Rect(ControlId::frmQuarnet).width, layout_.FormHeightFor(batchMode_), batchMode_);
    view_.ApplyLayout(layout_);
}

// A row copied into the fields is no edit: the fields must not write it back.
void QuarnetDialog::LoadRowWithoutMirroring(const BatchGridModel::Texts& values) {
    mirroring_ = false;
    LoadRowIntoFields(values);
    mirroring_ = true;
}

void QuarnetDialog::OnGotFocus() {
    Guarded([&] {
        ValidateBatchCells(grid_.CurrentRow(), grid_.CurrentRow(), 1, grid_.ColCount());
        if (!loaded_) return;
        if (grid_.ChangeCount() <= 0 && lastCheckPassed_) return;
        LoadRowWithoutMirroring(grid_.GetSelectedRowText(grid_.CurrentRow()));
    });
}

void QuarnetDialog::OnValidate(bool&) {
    Guarded([&] { ClearGridOptionsOfCoverRows(); });
}

void QuarnetDialog::OnRowSelected(const BatchGridModel::Texts& rowValues) {
    Guarded([&] {
        if (static_cast<int>(rowValues.size()) != grid_.ColCount()) return;
        EnableAllFields(true);
        LoadRowWithoutMirroring(rowValues);
        if (view_.IsVisible(ControlId::txtInDataset)) view_.SetFocus(ControlId::txtInDataset);
    });
}

void QuarnetDialog::OnColumnsSelected(int firstColumn, int lastColumn) {
    Guarded([&] { ShowColumnsOnly(firstColumn, lastColumn); });
}

void QuarnetDialog::OnRowReset() {
    Guarded([&] {
        LoadRowWithoutMirroring(grid_.GetDefValColl());
        EnableAllFields(true);
        if (view_.IsVisible(ControlId::txtInDataset)) view_.SetFocus(ControlId::txtInDataset);
    });
}

// The fields follow the grid's current row, the row their edits go to; the
// focus stays in the grid.
void QuarnetDialog::OnCurrentRowChanged(const BatchGridModel::Texts& rowValues) {
    Guarded([&] {
        EnableAllFields(true);
        LoadRowWithoutMirroring(rowValues);
    });
}

// Each row of the block is checked by itself, as the user may have pasted
// rows of different requests; the fields then show the current row as the
// grid now holds it. A refused cell keeps the user on it, so that the keys
// that follow its message go to no other row.
void QuarnetDialog::OnCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    Guarded([&] {
        int refusedRow = 0, refusedColumn = 0;
        fieldFocusedByCheck_ = false;
        for (int row = firstRow; row <= lastRow && loaded_; ++row) {
            MarkFields(firstColumn, lastColumn);
            const CheckRun run = CheckCells(row, row, firstColumn, lastColumn);
            if (!run.passed && refusedRow == 0) refusedRow = row, refusedColumn = run.failedColumn;
        }
        if (!loaded_) return;
        if (refusedRow > 0) return PutUserOnRefusedCell(refusedColumn, refusedRow);
        const int current = grid_.CurrentRow();
        if (current >= firstRow && current <= lastRow) LoadRowWithoutMirroring(grid_.GetSelectedRowText(current));
    });
}

// The refused cell becomes the current cell and its row shows in the fields;
// the focus stays in the grid, unless the check gave a field of that row the
// focus (a register point's other box).
void QuarnetDialog::PutUserOnRefusedCell(int column, int row) {
    grid_.SetCurrentCell(column, row);
    LoadRowWithoutMirroring(grid_.GetSelectedRowText(row));
    if (!fieldFocusedByCheck_ && view_.IsVisible(ControlId::ctlBatch1)) view_.SetFocus(ControlId::ctlBatch1);
}

void QuarnetDialog::OnSaveRequested() {
    Guarded([&] { SaveBatchScript(); });
}

void QuarnetDialog::OnOpenRequested() {
    Guarded([&] { OpenBatchScript(); });
}

void QuarnetDialog::MarkFields(int firstColumn, int lastColumn) {
    for (const FieldControls& field : kFieldControls) {
        const int column = Number(field.column);
        if (field.mark != nullptr && column >= firstColumn && column <= lastColumn) marks_.*field.mark = true;
    }
}

// Every request of the grid, finished for the engine; none when a row forms
// none, and the user is then put on the cell that stops it.
RequestList QuarnetDialog::BuildBatchRequestList() {
    RequestList requests = grid_.ReturnBatchCommands(grid_.ColCount(), 1);
    if (!grid_.ColumnHasValues(Number(RequestColumn::Input))) {
        ShowWarning(services_.boxes, std::string(kBatchNeedsInputs) + "\r\n" + ResText(kChooseInputId),
                    kValidationWarningTitleId);
        services_.pointer.SetArrow();
        PutUserOnCell(grid_.CurrentRow() < grid_.GetLastRow() ? Number(RequestColumn::Input) : grid_.CurrentCol(),
                      grid_.CurrentRow());
        return std::nullopt;
    }
    if (!requests) {
        PutUserOnCell(grid_.CurrentCol(), grid_.CurrentRow());
        return std::nullopt;
    }
    FinishRequests(requests, services_.numbers);
    return requests;
}

// The row in the fields, every field enabled, the focus in the cell's field.
void QuarnetDialog::PutUserOnCell(int column, int row) {
    grid_.SetCurrentCell(column, row);
    EnableAllFields(true);
    LoadRowWithoutMirroring(grid_.GetSelectedRowText(row));
    const std::optional<ControlId> box = TextBoxOf(ColumnAt(column));
    if (box && view_.IsVisible(*box) && view_.IsEnabled(*box)) view_.SetFocus(*box);
}

// Every cell of the rows from the first to the last data row, each checked
// as if its field had been edited. The last failing cell's row is shown with
// only its field enabled.
void QuarnetDialog::ValidateRows(int firstRow) {
    services_.pointer.SetHourglass();
    const HeldSettingWrites remembered(services_.settings);
    int failedRow = 0, failedColumn = 0;
    for (int row = firstRow; row < grid_.RowCount() && loaded_; ++row) {
        for (int column = 1; column <= grid_.ColCount() && loaded_; ++column) {
            MarkFields(column, column);
            if (!ValidateBatchCells(row, row, column, column)) failedRow = row, failedColumn = column;
        }
    }
    if (failedRow > 0 && loaded_) {
        grid_.SetCurrentCell(failedColumn, failedRow);
        LoadRowWithoutMirroring(grid_.GetSelectedRowText(failedRow));
        ShowColumnsOnly(failedColumn, failedColumn);
    }
    services_.pointer.SetArrow();
}

}  // namespace quarnet
