#pragma once
// What the progress window's model asks of its window.

#include <string>

#include "execution/ProgressEvents.h"

namespace quarnet {

class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void ShowLabel(const std::string& text) = 0;
    virtual void SetBarPosition(int percent) = 0;
    virtual void SetBarVisible(bool visible) = 0;
    virtual void ShowWithoutBlocking() = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Close() = 0;
    // Lets pending window events through, so the window repaints.
    virtual void ProcessEvents() = 0;

    // A window that can cancel a run tells events of its Cancel button;
    // none when the model goes. A window without one has nothing to tell.
    virtual void SetEvents(ProgressEvents* events) { (void)events; }
    virtual void SetCancelEnabled(bool enabled) { (void)enabled; }
    // How far the running request has got, from 0 to 1, as its engine tells
    // it; a window whose bar shows the whole run needs nothing more.
    virtual void ShowRequestProgress(double fraction) { (void)fraction; }
    // The running request ended.
    virtual void EndRequest() {}
};

}  // namespace quarnet
