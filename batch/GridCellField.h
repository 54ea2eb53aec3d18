#pragma once
// One cell of a grid as the validators see a text box: what they put back
// into it (a completed name, an emptied refusal) goes into the cell.

#include "batch/BatchGridModel.h"
#include "datasets/TextField.h"

namespace quarnet {

class GridCellField final : public TextField {
public:
    GridCellField(BatchGridModel& grid, RequestColumn column, int row) : grid_(grid), column_(column), row_(row) {}
    std::string Text() const override { return grid_.GetCellValue(column_, row_); }
    void SetText(const std::string& text) override { grid_.SetCellValue(text, column_, row_); }
    bool Enabled() const override { return true; }
    void SetFocus() override {}

private:
    BatchGridModel& grid_;
    RequestColumn column_;
    int row_;
};

}  // namespace quarnet
