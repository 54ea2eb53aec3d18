#pragma once
// The batch grid's events, as calls the grid makes on its listener (the dialog).

#include <string>
#include <vector>

namespace quarnet {

class BatchGridListener {
public:
    virtual ~BatchGridListener() = default;
    virtual void OnGotFocus() {}
    virtual void OnValidate(bool& cancel) { (void)cancel; }
    virtual void OnRowSelected(const std::vector<std::string>& rowValues) { (void)rowValues; }
    virtual void OnColumnsSelected(int firstColumn, int lastColumn) { (void)firstColumn, (void)lastColumn; }
    virtual void OnRowReset() {}
    // The user moved the current cell into another row (not by its row
    // header, which selects the row): the row's values.
    virtual void OnCurrentRowChanged(const std::vector<std::string>& rowValues) { (void)rowValues; }
    virtual void OnSaveRequested() {}
    virtual void OnOpenRequested() {}
    virtual void OnCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        (void)firstRow, (void)lastRow, (void)firstColumn, (void)lastColumn;
    }
};

}  // namespace quarnet
