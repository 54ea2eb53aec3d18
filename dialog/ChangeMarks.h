#pragma once
// Which fields were edited since their last check.

namespace quarnet {

struct ChangeMarks {
    bool input = false;
    bool output = false;
    bool prjFile = false;
    bool cellSize = false;
    bool xReg = false;
    bool yReg = false;
    // A key that edits (paste, delete, arrows) went down in the X or Y box.
    bool xyEditingKey = false;

    // The marks the checks clear when they have handled the fields.
    void ClearFieldMarks() { input = output = prjFile = cellSize = xReg = yReg = false; }
};

}  // namespace quarnet
