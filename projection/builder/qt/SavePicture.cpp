#include "projection/builder/qt/SavePicture.h"

#include <QPainter>

#include "platform/host/qt/QtPictureLibrary.h"

namespace quarnet {
namespace {

// The library's light grey, which its icons leave transparent.
const QColor kBackground(192, 192, 192);

// A floppy disk: its shutter at the top, its label below.
QImage DrawDisk() {
    constexpr int kSize = 16;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setPen(QColor(20, 40, 90));
    painter.setBrush(QColor(50, 90, 170));
    painter.drawRect(1, 1, kSize - 3, kSize - 3);
    painter.setBrush(QColor(220, 220, 220));
    painter.drawRect(4, 1, 7, 4);
    painter.fillRect(9, 2, 1, 2, QColor(20, 40, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(3, 8, 9, 5);
    painter.setPen(QColor(150, 150, 150));
    painter.drawLine(5, 10, 10, 10);
    return image;
}

}  // namespace

QIcon SavePictureIcon(int pictureId) {
    QImage image = zandrel::QtPictureLibrary::Draw(pictureId);
    if (image.isNull()) image = DrawDisk();
    return zandrel::QtPicture(pictureId, image).Icon();
}

}  // namespace quarnet
