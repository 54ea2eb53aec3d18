#pragma once
// What a window showing the batch grid hears of every change, whoever made
// it: rows coming and going, cells taking new values or marks, the current
// cell and the selected block moving. Rows and columns are numbered from 1,
// the new row included. No contract event is raised through it.

namespace quarnet {

class BatchGridObserver {
public:
    virtual ~BatchGridObserver() = default;
    virtual void RowsAboutToBeInserted(int firstRow, int lastRow) = 0;
    virtual void RowsInserted() = 0;
    virtual void RowsAboutToBeRemoved(int firstRow, int lastRow) = 0;
    virtual void RowsRemoved() = 0;
    virtual void GridAboutToBeReset() = 0;
    virtual void GridReset() = 0;
    // Values or marks of the block changed.
    virtual void CellsChanged(int firstColumn, int firstRow, int lastColumn, int lastRow) = 0;
    virtual void CaptionsChanged() = 0;
    virtual void SelectionChanged() = 0;
    // The grid is going away: nothing of it may be used after this.
    virtual void GridDestroyed() = 0;
};

}  // namespace quarnet
