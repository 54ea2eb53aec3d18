#pragma once
// The cells of a grid as a validator writes back into them: a value into
// each cell of a column's rows, and the cells marked for the user to see.

#include <string>

namespace quarnet {

class EditableCells {
public:
    virtual ~EditableCells() = default;
    virtual void SetCellValue(const std::string& text, int column, int row) = 0;
    virtual void HighLightCells(int column1, int row1, int column2, int row2) = 0;
};

}  // namespace quarnet
