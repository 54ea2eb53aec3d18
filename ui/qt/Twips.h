#pragma once
// Layout numbers are twips (1440 an inch); the screen counts pixels.

class QWidget;

namespace quarnet {

int TwipsToPixels(double twips, const QWidget* widget = nullptr);
double PixelsToTwips(int pixels, const QWidget* widget = nullptr);
// A layout value of the host family's library (twips) in pixels; 0 for an unknown id.
int LayoutValueToPixels(int layoutId, const QWidget* widget = nullptr);

}  // namespace quarnet
