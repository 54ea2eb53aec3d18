/*
 * Supplies one icon for each kind of catalog item. The constructor builds all four once, two from
 * the application style and two through DrawnIcon, and IconOf then only hands out references,
 * which stay good as long as this object. DrawnIcon runs a drawing function once per size, so the
 * drawings work in design units and need not know the pixel size.
 */
#include "platform/host/catalog/CatalogIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <cmath>

namespace zandrel {

namespace {

// Both drawings are laid out on a 16 x 16 canvas and scaled for larger sizes.
constexpr int kDesignSize = 16;
constexpr int kIconSizes[] = {16, 24, 32, 48};

}  // namespace

CatalogIcons::CatalogIcons()
    : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
      coverage_(DrawnIcon(DrawCoverage)),
      grid_(DrawnIcon(DrawGrid)) {}

const QIcon& CatalogIcons::IconOf(CatalogItemKind kind) const {
    switch (kind) {
        case CatalogItemKind::Coverage:
            return coverage_;
        case CatalogItemKind::Grid:
            return grid_;
        case CatalogItemKind::File:
            return file_;
        case CatalogItemKind::Folder:
            // Folder shares the return below the switch, which also covers a value outside the
            // enumeration.
            break;
    }
    return folder_;
}

QIcon CatalogIcons::DrawnIcon(void (*draw)(QPainter&)) {
    QIcon icon;
    for (const int size : kIconSizes) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, so it must be cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // At size 24 the factor is 1.5, so a 3-unit grid cell becomes 4.5 pixels wide.
        painter.scale(static_cast<double>(size) / kDesignSize, static_cast<double>(size) / kDesignSize);
        draw(painter);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Two polygons sharing an arc: the outline of a small polygon coverage.
void CatalogIcons::DrawCoverage(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF outline({{1.5, 10.5}, {4.5, 2.5}, {11.5, 1.5}, {14.5, 7.5}, {10.5, 14.5}, {3.5, 14.5}});
    painter.setPen(QPen(QColor(24, 96, 40), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(150, 210, 140));
    painter.drawPolygon(outline);
    painter.setPen(QPen(QColor(24, 96, 40), 1.0));
    // Runs from the second to the fifth outline vertex; move its ends along with them.
    painter.drawLine(QPointF(4.5, 2.5), QPointF(10.5, 14.5));
    // Vertex marks on whole pixels, so that they stay crisp at 16 x 16.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 30, 30));
    for (const QPointF& vertex : outline) {
        // The vertex (4.5, 2.5) gives a 2 x 2 square with its corner at (4, 2).
        painter.drawRect(QRectF(std::floor(vertex.x() - 0.5), std::floor(vertex.y() - 0.5), 2.0, 2.0));
    }
}

// A framed 4 x 4 raster of cells in two shades.
void CatalogIcons::DrawGrid(QPainter& painter) {
    constexpr int kCells = 4;
    constexpr int kCell = 3;
    constexpr int kOrigin = 2;
    const QColor shades[] = {QColor(60, 110, 190), QColor(200, 220, 245)};
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            // Neighbours in a row or column differ by one in the sum, so their shades alternate.
            painter.setBrush(shades[(row + column) % 2]);
            painter.drawRect(kOrigin + column * kCell, kOrigin + row * kCell, kCell, kCell);
        }
    }
    painter.setPen(QPen(QColor(30, 50, 90), 1.0));
    painter.setBrush(Qt::NoBrush);
    // The cells span 2 to 14. The frame runs from 1.5 to 14.5, so its one-unit pen lies just
    // outside them and covers no cell.
    painter.drawRect(QRectF(kOrigin - 0.5, kOrigin - 0.5, kCells * kCell + 1.0, kCells * kCell + 1.0));
}

}  // namespace zandrel
