/*
 * Draws the tools' pictures in code and hands them out by id, either as a Picture or as an icon.
 * Draw maps an id to an opaque image on a fixed grey, and QtPicture::Icon turns that grey into
 * transparency. An unknown id gives a null image, which becomes a null Picture or an empty icon.
 */
#include "platform/host/qt/QtPictureLibrary.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zandrel {
namespace {

// Pictures on the light grey that the arrows leave transparent.
const QColor kBackground(192, 192, 192);

QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// A small globe with a grid: the tool's picture and window icon.
QImage Globe(int size) {
    QImage image = Canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(70, 130, 180));
    painter.setPen(QPen(QColor(20, 50, 90), 1));
    // Starting at 1 with a width of size - 3 leaves room for the outline: at size 16 the circle
    // runs from 1 to 14, inside the pixels 0 to 15.
    painter.drawEllipse(1, 1, size - 3, size - 3);
    painter.setPen(QPen(QColor(230, 240, 250), 1));
    painter.drawLine(size / 2, 2, size / 2, size - 3);
    painter.drawLine(2, size / 2, size - 3, size / 2);
    painter.drawEllipse(size / 4, 2, size / 2 - 1, size - 5);
    return image;
}

// An open folder: the browse buttons.
QImage Folder(int size) {
    QImage image = Canvas(size);
    QPainter painter(&image);
    painter.setPen(QColor(120, 90, 20));
    painter.setBrush(QColor(240, 200, 80));
    // Multiplied before it is divided, as 2 / 3 alone would be 0 in integers: size 16 gives a body
    // 10 high, starting at row 4 with the tab in the two rows above.
    painter.drawRect(1, size / 4, size - 3, size * 2 / 3);
    painter.drawRect(1, size / 4 - 2, size / 3, 2);
    return image;
}

// A triangle pointing down (batch) or up (single).
QImage Arrow(bool down) {
    // Drawn without antialiasing, so each pixel is either black or exactly the background and no
    // grey fringe remains in the icon.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPainterPath triangle;
    if (down) {
        triangle.moveTo(0, 0), triangle.lineTo(7, 0), triangle.lineTo(3.5, 5);
    } else {
        triangle.moveTo(0, 5), triangle.lineTo(7, 5), triangle.lineTo(3.5, 0);
    }
    painter.drawPath(triangle);
    return image;
}

}  // namespace

QIcon QtPicture::Icon() const {
    // The drawn images have no alpha channel, so they are converted before single pixels can be
    // made transparent.
    QImage masked = image_.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        for (int x = 0; x < masked.width(); ++x) {
            // Only an exact match is cleared. Edge pixels that antialiasing blended with the grey
            // stay opaque, and a drawing that used this very grey would get holes.
            if (masked.pixelColor(x, y) == kBackground) masked.setPixelColor(x, y, Qt::transparent);
        }
    }
    return QIcon(QPixmap::fromImage(masked));
}

QImage QtPictureLibrary::Draw(int id) {
    switch (id) {
        case kToolPicture: return Globe(16);
        case kWindowIcon:
        case kDialogIcon: return Globe(32);
        case kBrowseButtonPicture: return Folder(16);
        case kBatchArrowPicture: return Arrow(true);
        case kSingleArrowPicture: return Arrow(false);
        // A null image has no size, so Icon loops over nothing, while PictureById tests for it and
        // returns null.
        default: return {};
    }
}

QIcon QtPictureLibrary::IconById(int id) { return QtPicture(id, Draw(id)).Icon(); }

std::shared_ptr<Picture> QtPictureLibrary::PictureById(int id) {
    QImage image = Draw(id);
    if (image.isNull()) return nullptr;
    return std::make_shared<QtPicture>(id, std::move(image));
}

}  // namespace zandrel
