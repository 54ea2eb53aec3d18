#pragma once
// The user's actions in the builder's window, as the window reports them to
// the controller. A key press carries the character typed (Enter 13).

#include "projection/builder/PrjBuilderDesign.h"

namespace quarnet {

class PrjBuilderEvents {
public:
    virtual ~PrjBuilderEvents() = default;

    // An item of the subcommand list was selected, by mouse or keys.
    virtual void OnListClick() = 0;
    virtual void OnListDoubleClick() = 0;
    // True when the builder swallows the key: the control must not see it.
    virtual bool OnKeyPress(PrjBuilderControl control, int character) = 0;
    // Buttons, the picture button included.
    virtual void OnClick(PrjBuilderControl control) = 0;
    // F1 with the focus on the control (the form when no control has it).
    virtual void OnHelpKey(PrjBuilderControl control) = 0;
    // The window became active: shown, or back from another window. The
    // window's return from one of the builder's own boxes or dialogs is the
    // same visit of the user's and raises none.
    virtual void OnActivate() = 0;
    // The window's close box, or the window manager closing it: as Cancel.
    virtual void OnCloseRequested() = 0;
};

}  // namespace quarnet
