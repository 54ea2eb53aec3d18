#pragma once
// A text box of the dialog's window, as the validators see one.

#include "datasets/TextField.h"
#include "dialog/QuarnetDialogView.h"

namespace quarnet {

class ViewTextField final : public TextField {
public:
    ViewTextField(QuarnetDialogView& view, ControlId control) : view_(view), control_(control) {}
    std::string Text() const override { return view_.Text(control_); }
    void SetText(const std::string& text) override { view_.SetText(control_, text); }
    bool Enabled() const override { return view_.IsEnabled(control_); }
    void SetFocus() override { view_.SetFocus(control_); }

private:
    QuarnetDialogView& view_;
    ControlId control_;
};

}  // namespace quarnet
