/*
 * Converts between twips, 1440 to the inch, and pixels at the logical resolution of a widget, or
 * of the primary screen when there is none. At 96 dots per inch a pixel is 15 twips.
 */
#include "ui/qt/Twips.h"

#include "platform/host/LayoutValues.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace quarnet {
namespace {

double LogicalDpi(const QWidget* widget) {
    if (widget != nullptr) return widget->logicalDpiX();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

// Rounds to the nearest pixel: 100 twips at 96 dpi are 6.67, so 7.
int TwipsToPixels(double twips, const QWidget* widget) {
    return static_cast<int>(std::lround(twips * LogicalDpi(widget) / 1440.0));
}

double PixelsToTwips(int pixels, const QWidget* widget) { return pixels * 1440.0 / LogicalDpi(widget); }

bool IsWindowSideOf(int pixels, double twips, const QWidget* window) {
    const double scale = window != nullptr ? window->devicePixelRatioF() : 1.0;
    // At a fractional scale such as 1.5 a side may be one pixel off and still match.
    const int rounding = scale == std::round(scale) ? 0 : 1;
    return std::abs(pixels - TwipsToPixels(twips, window)) <= rounding;
}

int LayoutValueToPixels(int layoutId, const QWidget* widget) {
    // An id without a value counts as 0 twips.
    return TwipsToPixels(zandrel::LayoutValues::ValueById(layoutId).value_or(0), widget);
}

}  // namespace quarnet
