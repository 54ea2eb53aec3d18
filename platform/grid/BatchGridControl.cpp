/*
 * Translates what the window reports into the grid's User operations, and asks the view for the
 * clipboard, for moves and for passing on the focus. A move by key takes a detour: the view makes
 * the cell current and reports it through OnCurrentCellChanged, and there the grid itself is
 * moved. Grid and view are held by reference, so both must be alive whenever a method is called.
 */
#include "platform/grid/BatchGridControl.h"

#include "batch/BatchGridModel.h"
#include "platform/grid/BatchGridControlView.h"
#include "platform/grid/GridBlockText.h"

namespace quarnet {

bool BatchGridControl::OnKey(GridKey key) {
    switch (key) {
        case GridKey::Enter: MoveDown(); return true;
        case GridKey::Tab: MoveAcross(1); return true;
        case GridKey::BackTab: MoveAcross(-1); return true;
        case GridKey::Delete: grid_.UserClearBlock(); return true;
        case GridKey::Copy: Copy(); return true;
        case GridKey::Paste: Paste(); return true;
        case GridKey::Other: break;
    }
    return false;
}

// The new row is the last a move can reach.
void BatchGridControl::MoveDown() {
    // On the new row Enter moves nothing, yet OnKey still returns true, so the table does not act
    // on the key either.
    if (grid_.CurrentRow() < grid_.RowCount()) view_.MoveCurrentTo(grid_.CurrentCol(), grid_.CurrentRow() + 1);
}

// Across the row, on into the next or the previous one; past the new row's
// last cell the focus leaves the grid.
void BatchGridControl::MoveAcross(int step) {
    int column = grid_.CurrentCol() + step, row = grid_.CurrentRow();
    // With 5 columns, a step right from column 5 of row 2 gives 6, hence column 1 of row 3; a step
    // left from column 1 of row 2 gives 0, hence column 5 of row 1.
    if (column > grid_.ColCount()) column = 1, ++row;
    if (column < 1) column = grid_.ColCount(), --row;
    if (row > grid_.RowCount()) return view_.FocusNextControl();
    // Back from the grid's first cell there is no cell to go to: the current cell and the focus
    // stay.
    if (row < 1) return;
    view_.MoveCurrentTo(column, row);
}

void BatchGridControl::Copy() {
    view_.SetClipboardText(
        BlockToText(grid_, grid_.SelStartCol(), grid_.SelStartRow(), grid_.SelEndCol(), grid_.SelEndRow()));
}

void BatchGridControl::Paste() {
    const GridBlockLines lines = TextToBlock(view_.ClipboardText());
    if (!lines.empty()) grid_.UserPasteBlock(grid_.SelStartCol(), grid_.SelStartRow(), lines);
}

void BatchGridControl::OnCurrentCellChanged(int column, int row) { grid_.UserMoveTo(column, row); }

void BatchGridControl::OnSelectionChanged(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    grid_.UserSelectBlock(firstColumn, firstRow, lastColumn, lastRow);
}

void BatchGridControl::OnRowHeaderClicked(int row) { grid_.UserSelectRow(row); }

void BatchGridControl::OnColumnHeadersSelected(int firstColumn, int lastColumn) {
    grid_.UserSelectColumns(firstColumn, lastColumn);
}

void BatchGridControl::OnCellEdited(int column, int row, const std::string& text) {
    // An editor can hand back its text unchanged; comparing first keeps that from counting as an
    // edit.
    if (text != grid_.GetCellValue(column, row)) grid_.UserEditCell(column, row, text);
}

void BatchGridControl::OnFocusIn() { grid_.UserFocus(); }

void BatchGridControl::OnFocusOut() { grid_.UserLeave(); }

void BatchGridControl::OnMenuCommand(GridMenuCommand command) {
    // The selection or the clipboard may have changed since the menu was shown, so a command no
    // longer enabled does nothing.
    if (!IsMenuCommandEnabled(command)) return;
    switch (command) {
        case GridMenuCommand::SaveScript: grid_.UserRequestSave(); break;
        case GridMenuCommand::OpenScript: grid_.UserRequestOpen(); break;
        case GridMenuCommand::Copy: Copy(); break;
        case GridMenuCommand::Paste: Paste(); break;
        case GridMenuCommand::ResetRow: grid_.UserResetRow(); break;
        case GridMenuCommand::DeleteRows: grid_.UserDeleteRows(); break;
    }
}

// A row to reset or delete is a data row; the new row is neither.
bool BatchGridControl::IsMenuCommandEnabled(GridMenuCommand command) const {
    switch (command) {
        case GridMenuCommand::ResetRow: return grid_.CurrentRow() < grid_.RowCount();
        // The block's first row is enough: if that is a data row there is something to delete,
        // even when the block runs into the new row.
        case GridMenuCommand::DeleteRows: return grid_.SelStartRow() < grid_.RowCount();
        case GridMenuCommand::Paste: return !view_.ClipboardText().empty();
        default: return true;
    }
}

}  // namespace quarnet
