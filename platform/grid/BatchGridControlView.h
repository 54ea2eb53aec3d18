#pragma once
// What the batch grid control's logic asks of its window: the clipboard and
// moving the current cell. Everything the window shows it reads from the
// grid itself, which tells it of every change (BatchGridObserver).

#include <string>

namespace quarnet {

class BatchGridControlView {
public:
    virtual ~BatchGridControlView() = default;
    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Makes the cell current as a click would, so that the move is reported
    // back as the user's.
    virtual void MoveCurrentTo(int column, int row) = 0;
    // Gives the focus to whatever follows the grid in the window.
    virtual void FocusNextControl() = 0;
};

}  // namespace quarnet
