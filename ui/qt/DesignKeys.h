#pragma once
// Qt's keys in the codes of the forms' design, which their controllers
// compare (Delete 46, Ctrl+V as 86 with shift state 2...).

#include <Qt>

class QKeyEvent;

namespace quarnet {

// The design's key code of a Qt key; 0 for a key the design has no code for.
int DesignKeyCode(int qtKey);

// The bit set Shift 1, Ctrl 2, Alt 4.
int DesignShiftState(Qt::KeyboardModifiers modifiers);

// The character a key press delivers to a text box: Enter 13, Backspace 8,
// Ctrl+letter its control character, a printable key its character; 0 when
// the key types nothing (arrows, Delete, Alt combinations).
int DesignKeyCharacter(const QKeyEvent& event);

}  // namespace quarnet
