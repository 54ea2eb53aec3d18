#pragma once
// A window's place on the screen in twips, for the settings that restore it.

#include "datasets/WindowPlacement.h"

class QWidget;

namespace quarnet {

class QtWindowPlacement final : public WindowPlacement {
public:
    explicit QtWindowPlacement(QWidget& window) : window_(window) {}

    // The outer edges, frame included, as the window manager places it.
    int Left() const override;
    int Top() const override;
    void Move(int left, int top) override;

private:
    QWidget& window_;
};

}  // namespace quarnet
