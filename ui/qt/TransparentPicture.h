#pragma once
// Draws a small bitmap on a picture box with one colour left transparent.

#include <QColor>

class QImage;
class QWidget;

namespace quarnet {

// target must be a picture box (a QLabel showing a pixmap); anything else is
// left alone. The bitmap itself is not changed.
void DrawTransparentPicture(QWidget* target, const QImage& bitmap, int x, int y, const QColor& transparentColour);

// The light grey the mode arrow leaves transparent.
inline const QColor kArrowTransparentColour(192, 192, 192);

}  // namespace quarnet
