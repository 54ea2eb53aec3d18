/*
 * Changes the stay-on-top flag, then moves a visible window back and shows it again; a hidden one
 * stays hidden.
 */
#include "ui/qt/WindowTopmost.h"

#include <QWidget>

namespace quarnet {

void SetWindowTopmost(QWidget& window, bool topmost) {
    const bool visible = window.isVisible();
    const QPoint at = window.pos();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        window.move(at);
        window.show();
    }
}

}  // namespace quarnet
