#pragma once
// The user's actions in the dialog's window, as the window reports them to
// the controller. Key codes and the shift state are those of the dialog's
// design: arrows Left 37, Up 38, Right 39, Down 40, Insert 45, Delete 46,
// letters their upper-case character code (V is 86); the shift state is the
// bit set Shift 1, Ctrl 2, Alt 4. A key press carries the character typed
// (Enter 13, Backspace 8).

#include "dialog/DialogLayout.h"

namespace quarnet {

class DropData;

class QuarnetDialogEvents {
public:
    virtual ~QuarnetDialogEvents() = default;

    virtual void OnTextChanged(ControlId control) = 0;
    virtual void OnFocusReceived(ControlId control) = 0;
    virtual void OnKeyDown(ControlId control, int keyCode, int shift) = 0;
    // True when the dialog swallows the key: the control must not see it.
    virtual bool OnKeyPress(ControlId control, int character) = 0;
    virtual void OnRightButtonDown(ControlId control) = 0;
    virtual void OnOptionClick(int index) = 0;
    // Buttons and the arrow picture.
    virtual void OnClick(ControlId control) = 0;
    // F1 with the focus on the control (the form when no control has it).
    virtual void OnHelpKey(ControlId control) = 0;
    // Data dragged over the control: true when it may be dropped there.
    virtual bool OnDragOver(ControlId control, const DropData& data) = 0;
    virtual void OnDrop(ControlId control, const DropData& data) = 0;
    // The focus leaves the control (the toolkit's validate step).
    virtual void OnLeave(ControlId control) = 0;
    // The window became the tool's active window.
    virtual void OnActivate() = 0;
    // The inside of the window has a new size, in twips.
    virtual void OnResize(float width, float height) = 0;
    // The window's close box, or the window manager closing it: as Cancel.
    virtual void OnCloseRequested() = 0;
};

}  // namespace quarnet
