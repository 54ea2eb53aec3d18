/*
 * Holds the state of the controls in a map and reports the program's own changes back through the
 * events pointer, so a dialog under test runs its handlers inside the very call that changed the
 * control. A test acts through Type and Focus, which end in the same setters the dialog uses, and
 * then reads the public records. Until the events pointer is set the setters store silently, but
 * Type needs it set first.
 */
#pragma once
// The dialog's window for tests: controls as records of text, enabled,
// visible, tool tip and focus. Like the real window it raises the text-changed
// event for texts set by the program, the click event for a selected option
// button, and the focus event, at once, for a control given the focus.

#include <map>
#include <string>
#include <vector>

#include "datasets/WindowPlacement.h"
#include "dialog/QuarnetDialogEvents.h"
#include "dialog/QuarnetDialogView.h"
#include "resources/ResourceLibrary.h"

namespace quarnet::testing {

class FakeDialogView final : public QuarnetDialogView {
public:
    struct Control {
        std::string text;
        bool enabled = true;
        bool visible = true;
        std::string toolTip;
    };

    // Set after construction, since the dialog takes the view in its own constructor. Not owned:
    // the target must outlive the calls made through it.
    QuarnetDialogEvents* events = nullptr;

    std::string Text(ControlId control) const override { return At(control).text; }
    void SetText(ControlId control, const std::string& text) override {
        // Stored before the event, so a handler that reads the text back gets the new one. The
        // event comes even when the text is the same as before.
        controls_[control].text = text;
        if (events != nullptr && IsTextBox(control)) events->OnTextChanged(control);
    }
    void SetEnabled(ControlId control, bool enabled) override { controls_[control].enabled = enabled; }
    bool IsEnabled(ControlId control) const override { return At(control).enabled; }
    // Before ShowWindow and after CloseWindow no control counts as visible, whatever its own flag
    // says; the flag itself is kept.
    bool IsVisible(ControlId control) const override { return shown && At(control).visible; }
    void SetVisible(ControlId control, bool visible) override { controls_[control].visible = visible; }
    void SetFocus(ControlId control) override {
        // Recorded before the event: if the handler passes the focus on, the nested call writes
        // last, so focus holds the final control and focusLog has both in order.
        focus = control;
        focusLog.push_back(control);
        if (events != nullptr) events->OnFocusReceived(control);
    }
    void SetToolTip(ControlId control, const std::string& text) override { controls_[control].toolTip = text; }
    std::string ToolTip(ControlId control) const { return At(control).toolTip; }
    void SelectAllText(ControlId) override {}
    void SetPicture(ControlId control, std::int32_t id) override { pictures[control] = id; }
    void ShowBatchGrid(BatchGridModel& batchGrid) override { grid = &batchGrid; }
    int SelectedOption() const override { return option; }
    void SelectOption(int index) override {
        option = index;
        if (events != nullptr) events->OnOptionClick(index);
    }
    std::string Caption() const override { return "Project (coverages, grids)"; }
    WindowPlacement& Placement() override { return placement_; }
    void SetTopmost(bool on) override { topmost = on; }
    void ApplyLayout(const DialogLayout& layout) override { lastLayout = layout; }
    // The design's texts: the boxes of the grid options start as "<optional>".
    void Localize() override {
        for (ControlId box : {ControlId::txtCellSize, ControlId::txtXReg, ControlId::txtYReg}) SetText(box, ResText(25005));
        ++localized;
    }
    void ApplyLocaleFont() override {}
    void ShowWindow(std::int32_t modality) override {
        shown = true;
        shownWith = modality;
    }
    void CloseWindow() override {
        shown = false;
        ++closed;
    }

    // What the user does.
    void Type(ControlId control, const std::string& text) {
        // Typing "30" gives two key presses and then one text change with the whole text; the text
        // is set whatever the key handler does.
        for (char c : text) events->OnKeyPress(control, c);
        SetText(control, text);
    }
    void Focus(ControlId control) { SetFocus(control); }

    bool shown = false;
    int shownWith = -1;
    int closed = 0;
    int localized = 0;
    bool topmost = false;
    int option = 0;
    ControlId focus = ControlId::frmQuarnet;
    std::vector<ControlId> focusLog;
    DialogLayout lastLayout;
    std::map<ControlId, std::int32_t> pictures;
    BatchGridModel* grid = nullptr;

private:
    const Control& At(ControlId control) const {
        // A control not yet written to reads as this default: empty text, enabled and visible. The
        // lookup adds no entry to the map.
        static const Control kNone;
        const auto found = controls_.find(control);
        return found == controls_.end() ? kNone : found->second;
    }

    class FakePlacement final : public WindowPlacement {
    public:
        int Left() const override { return left; }
        int Top() const override { return top; }
        void Move(int l, int t) override { left = l, top = t; }
        int left = 0, top = 0;
    };

    std::map<ControlId, Control> controls_;
    FakePlacement placement_;
};

}  // namespace quarnet::testing
