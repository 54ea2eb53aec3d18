#pragma once
// Puts a window on top of all others, or takes it off, without moving it or
// hiding it (changing a window's flags hides it in Qt).

class QWidget;

namespace quarnet {

void SetWindowTopmost(QWidget& window, bool topmost);

}  // namespace quarnet
