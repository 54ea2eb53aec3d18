#pragma once

#include "datasets/ValidationEntry.h"

namespace quarnet {

class EditableCells;

// One column of the rows firstRow to lastRow of the batch grid: what is put
// back is written into every cell of the range, which is then highlighted.
class CellsEntry final : public ValidationEntry {
public:
    CellsEntry(std::string& value, EditableCells& grid, int column, int firstRow, int lastRow)
        : value_(value), grid_(grid), column_(column), firstRow_(firstRow), lastRow_(lastRow) {}
    std::string TrimmedText() override;
    void RestoreEmpty(const std::string& previous) override { WriteAndHighlight(previous); }
    void Refuse(const std::string& previous) override { WriteAndHighlight(previous); }
    std::string Complete(const std::string& path) override;
    bool IsCells() const override { return true; }

private:
    void WriteAndHighlight(const std::string& text);

    std::string& value_;
    EditableCells& grid_;
    int column_, firstRow_, lastRow_;
};

}  // namespace quarnet
