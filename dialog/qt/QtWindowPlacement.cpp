#include "dialog/qt/QtWindowPlacement.h"

#include <QWidget>
#include <cmath>

#include "ui/qt/Twips.h"

namespace quarnet {

int QtWindowPlacement::Left() const { return int(std::lround(PixelsToTwips(window_.x(), &window_))); }

int QtWindowPlacement::Top() const { return int(std::lround(PixelsToTwips(window_.y(), &window_))); }

void QtWindowPlacement::Move(int left, int top) {
    window_.move(TwipsToPixels(left, &window_), TwipsToPixels(top, &window_));
}

}  // namespace quarnet
