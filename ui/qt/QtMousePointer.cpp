/*
 * Keeps at most one wait cursor of its own on Qt's override stack; the count ensures that it pops
 * only what it pushed, even on destruction.
 */
#include "ui/qt/QtMousePointer.h"

#include <QApplication>
#include <QCursor>

namespace quarnet {

QtMousePointer::~QtMousePointer() {
    while (overrides_-- > 0) QApplication::restoreOverrideCursor();
}

void QtMousePointer::SetHourglass() {
    if (overrides_ > 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++overrides_;
}

void QtMousePointer::SetArrow() {
    while (overrides_ > 0) {
        QApplication::restoreOverrideCursor();
        --overrides_;
    }
}

}  // namespace quarnet
