#pragma once
// What the builder's controller asks of its window. The window carries out
// each call on its controls and reports the user's actions through
// PrjBuilderEvents; nothing the program sets raises an event.
//
// The content window's text is UTF-8 with CR LF line breaks, whatever the
// toolkit keeps, and its caret is a byte position in that text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "projection/builder/PrjBuilderDesign.h"

namespace quarnet {

class WindowPlacement;

class PrjBuilderView {
public:
    virtual ~PrjBuilderView() = default;

    // Labels, buttons, the description and the content window.
    virtual std::string Text(PrjBuilderControl control) const = 0;
    virtual void SetText(PrjBuilderControl control, const std::string& text) = 0;
    virtual void SetToolTip(PrjBuilderControl control, const std::string& text) = 0;
    // A picture of the host family's picture library on a button.
    virtual void SetPicture(PrjBuilderControl control, std::int32_t pictureId) = 0;
    // At once when the window is active, else when it becomes active.
    virtual void SetFocus(PrjBuilderControl control) = 0;

    // The subcommand list.
    virtual void AddListItem(const std::string& text) = 0;
    virtual int ListCount() const = 0;
    virtual std::string ListItem(int index) const = 0;
    // -1 when no item is selected.
    virtual int ListIndex() const = 0;
    virtual void SetListIndex(int index) = 0;

    // The caret of the content window.
    virtual std::size_t CaretPosition() const = 0;
    virtual void SetCaretPosition(std::size_t position) = 0;

    // The form: its caption, its place on the screen in twips.
    virtual std::string Caption() const = 0;
    virtual WindowPlacement& Placement() = 0;
    // Captions from the resource library by each control's id, and the
    // locale's font.
    virtual void Localize() = 0;
    virtual void ApplyLocaleFont() = 0;

    // 0 modeless, 1 modal: a modal show returns when the window closes.
    virtual void ShowWindow(std::int32_t modality) = 0;
    // Takes the window off the screen; raises no event.
    virtual void CloseWindow() = 0;
};

}  // namespace quarnet
