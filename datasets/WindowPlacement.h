#pragma once
// The position of a window in twips, as the settings keep it.

namespace quarnet {

class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual void Move(int left, int top) = 0;
};

}  // namespace quarnet
