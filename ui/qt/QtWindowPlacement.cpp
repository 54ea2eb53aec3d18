#include "ui/qt/QtWindowPlacement.h"

#include <QWidget>
#include <cmath>

#include "ui/qt/Twips.h"

namespace quarnet {

int QtWindowPlacement::Left() const { return int(std::lround(PixelsToTwips(window_.x(), &window_))); }

int QtWindowPlacement::Top() const { return int(std::lround(PixelsToTwips(window_.y(), &window_))); }

// No position is ever saved at the corner, so the corner means none was: the
// window then opens where the desktop puts a new window, not under its panels.
void QtWindowPlacement::Move(int left, int top) {
    if (left <= 0 && top <= 0) return;
    window_.move(TwipsToPixels(left, &window_), TwipsToPixels(top, &window_));
}

}  // namespace quarnet
