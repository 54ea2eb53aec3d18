#pragma once
// Waiting for what a desktop does in its own time. On a machine loaded with
// other tests a window manager may let an activation request pass unheeded,
// or take seconds over it: a window is asked again until it is active.

#include <QTest>
#include <QWidget>

namespace quarnet::testing {

// Shows the window when it is not shown, and asks for it to become the
// active window until it is, for about twenty seconds at most.
inline bool ActivateAndWait(QWidget& window) {
    if (!window.isVisible()) window.show();
    for (int tries = 0; tries < 20; ++tries) {
        if (window.isActiveWindow()) return true;
        window.raise();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, 1000)) return true;
    }
    return false;
}

}  // namespace quarnet::testing
