#pragma once
// Layout numbers are twips (1440 an inch); the screen counts pixels.

class QWidget;

namespace quarnet {

int TwipsToPixels(double twips, const QWidget* widget = nullptr);
double PixelsToTwips(int pixels, const QWidget* widget = nullptr);
// Whether a window's side of that many pixels is the side a window made that
// many twips long gets on this screen. A screen scaled by a fraction keeps
// windows in its own pixels and gives their size back a pixel long or short.
bool IsWindowSideOf(int pixels, double twips, const QWidget* window);
// A layout value of the host family's library (twips) in pixels; 0 for an unknown id.
int LayoutValueToPixels(int layoutId, const QWidget* widget = nullptr);

}  // namespace quarnet
