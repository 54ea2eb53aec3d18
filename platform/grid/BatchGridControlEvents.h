#pragma once
// The user's actions in the batch grid control's window, as the window
// reports them. Rows and columns are numbered from 1, the new row included.

#include <string>

namespace quarnet {

// The keys that mean something to the grid beyond what the window's own
// table does with them (arrows, F2, Page Up and Down).
enum class GridKey { Enter, Tab, BackTab, Delete, Copy, Paste, Other };

// The grid's context menu.
enum class GridMenuCommand { SaveScript, OpenScript, Copy, Paste, ResetRow, DeleteRows };

class BatchGridControlEvents {
public:
    virtual ~BatchGridControlEvents() = default;
    // True when the grid handled the key; otherwise the window's table does.
    virtual bool OnKey(GridKey key) = 0;
    virtual void OnCurrentCellChanged(int column, int row) = 0;
    virtual void OnSelectionChanged(int firstColumn, int firstRow, int lastColumn, int lastRow) = 0;
    virtual void OnRowHeaderClicked(int row) = 0;
    virtual void OnColumnHeadersSelected(int firstColumn, int lastColumn) = 0;
    virtual void OnCellEdited(int column, int row, const std::string& text) = 0;
    // The focus came into the grid from another control, or left it for one.
    virtual void OnFocusIn() = 0;
    virtual void OnFocusOut() = 0;
    virtual void OnMenuCommand(GridMenuCommand command) = 0;
    virtual bool IsMenuCommandEnabled(GridMenuCommand command) const = 0;
};

}  // namespace quarnet
