/*
 * Paints a bitmap over what a label already shows, skipping the pixels of one colour, and gives
 * the label the combined picture. Repeated calls therefore add up on the same canvas.
 */
#include "ui/qt/TransparentPicture.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace quarnet {

void DrawTransparentPicture(QWidget* target, const QImage& bitmap, int x, int y, const QColor& transparentColour) {
    auto* pictureBox = qobject_cast<QLabel*>(target);
    if (pictureBox == nullptr) return;
    QPixmap canvas = pictureBox->pixmap();
    if (canvas.isNull()) {
        // An empty label gets a canvas of its own size in its background colour.
        canvas = QPixmap(pictureBox->size());
        canvas.fill(pictureBox->palette().color(pictureBox->backgroundRole()));
    }
    // A masked copy: the transparent colour becomes see-through.
    QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so only red, green and blue are compared; (192, 192, 192)
    // matches as 0xC0C0C0.
    const QRgb transparent = transparentColour.rgb() & 0x00FFFFFF;
    for (int row = 0; row < masked.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int column = 0; column < masked.width(); ++column) {
            if ((pixels[column] & 0x00FFFFFF) == transparent) pixels[column] = 0;
        }
    }
    QPainter painter(&canvas);
    painter.drawImage(x, y, masked);
    painter.end();
    pictureBox->setPixmap(canvas);
}

}  // namespace quarnet
