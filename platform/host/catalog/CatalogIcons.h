#pragma once
// The catalog's icons: the style's folder and file icons, and small drawn
// ones for coverages and grids, which the style has none for.

#include <QIcon>

#include "platform/host/catalog/CatalogItemKind.h"

class QPainter;

namespace zandrel {

class CatalogIcons {
public:
    // Needs the application object: the style gives the folder and file icons.
    CatalogIcons();

    const QIcon& IconOf(CatalogItemKind kind) const;

private:
    static QIcon DrawnIcon(void (*draw)(QPainter&));
    static void DrawCoverage(QPainter& painter);
    static void DrawGrid(QPainter& painter);

    QIcon folder_;
    QIcon file_;
    QIcon coverage_;
    QIcon grid_;
};

}  // namespace zandrel
