#pragma once
// The batch grid control ctlBatch without its window: it turns the user's
// keys, clicks, edits and menu commands into the grid's operations, each of
// which raises the contract's event, and works the clipboard as a
// spreadsheet does. Enter moves down, Tab right (from the last column to the
// first of the next row), Delete clears the selected cells, Ctrl+C copies
// the selected block as tab-separated text and Ctrl+V pastes such text from
// the current block's top left corner.

#include "platform/grid/BatchGridControlEvents.h"

namespace quarnet {

class BatchGridControlView;
class BatchGridModel;

class BatchGridControl final : public BatchGridControlEvents {
public:
    BatchGridControl(BatchGridModel& grid, BatchGridControlView& view) : grid_(grid), view_(view) {}

    bool OnKey(GridKey key) override;
    void OnCurrentCellChanged(int column, int row) override;
    void OnSelectionChanged(int firstColumn, int firstRow, int lastColumn, int lastRow) override;
    void OnRowHeaderClicked(int row) override;
    void OnColumnHeadersSelected(int firstColumn, int lastColumn) override;
    void OnCellEdited(int column, int row, const std::string& text) override;
    void OnFocusIn() override;
    void OnFocusOut() override;
    void OnMenuCommand(GridMenuCommand command) override;
    bool IsMenuCommandEnabled(GridMenuCommand command) const override;

private:
    void MoveDown();
    void MoveAcross(int step);
    void Copy();
    void Paste();

    BatchGridModel& grid_;
    BatchGridControlView& view_;
};

}  // namespace quarnet
