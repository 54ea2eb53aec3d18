#pragma once
// What the dialog's controller asks of its window. The window carries out
// each call on its controls and reports the user's actions through
// QuarnetDialogEvents. Two calls raise events as the user's actions do: a
// text box's text set by SetText raises its text-changed event, and an option
// button selected by SelectOption raises its click event. SetFocus raises the
// control's focus event when the toolkit moves the focus, at once or later.

#include <cstdint>
#include <string>

#include "dialog/DialogLayout.h"

namespace quarnet {

class BatchGridModel;
class WindowPlacement;

class QuarnetDialogView {
public:
    virtual ~QuarnetDialogView() = default;

    // Text boxes, labels and buttons.
    virtual std::string Text(ControlId control) const = 0;
    virtual void SetText(ControlId control, const std::string& text) = 0;
    virtual void SetEnabled(ControlId control, bool enabled) = 0;
    virtual bool IsEnabled(ControlId control) const = 0;
    // Shown on the screen: the control and every container above it visible.
    virtual bool IsVisible(ControlId control) const = 0;
    virtual void SetVisible(ControlId control, bool visible) = 0;
    virtual void SetFocus(ControlId control) = 0;
    virtual void SetToolTip(ControlId control, const std::string& text) = 0;
    virtual void SelectAllText(ControlId control) = 0;
    // A picture by its id, drawn on a picture control with light grey clear.
    virtual void SetPicture(ControlId control, std::int32_t pictureId) = 0;
    // The batch grid control (ctlBatch1) shows and edits this grid.
    virtual void ShowBatchGrid(BatchGridModel& grid) = 0;

    // The resampling option buttons: the index of the selected one (0
    // Nearest, 1 Bilinear, 2 Cubic), -1 when none is.
    virtual int SelectedOption() const = 0;
    virtual void SelectOption(int index) = 0;

    // The form: its caption, its place on the screen in twips, top-most or not.
    virtual std::string Caption() const = 0;
    virtual WindowPlacement& Placement() = 0;
    virtual void SetTopmost(bool topmost) = 0;
    // Puts every control where the layout says; the window takes the form's size.
    virtual void ApplyLayout(const DialogLayout& layout) = 0;
    // Captions from the resource library by each control's id, and the
    // locale's font.
    virtual void Localize() = 0;
    virtual void ApplyLocaleFont() = 0;

    // 0 modeless, 1 modal: a modal show returns when the window closes.
    virtual void ShowWindow(std::int32_t modality) = 0;
    // Takes the window off the screen for good; raises no event.
    virtual void CloseWindow() = 0;
};

}  // namespace quarnet
