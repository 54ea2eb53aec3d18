#pragma once
// What the progress window's model asks of its window.

#include <string>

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
};

}  // namespace quarnet
