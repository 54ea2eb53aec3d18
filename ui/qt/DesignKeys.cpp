/*
 * Turns Qt keys into the numbers the form controllers compare. A press is described in two ways:
 * the key code with its shift state says which key went down, the character says what it types.
 * The two can differ for one press: Delete has code 46 but character 0.
 */
#include "ui/qt/DesignKeys.h"

#include <QKeyEvent>

namespace quarnet {
namespace {

struct KeyPair {
    int qtKey;
    int code;
};

// Letters and digits share their codes with Qt; everything else is listed.
constexpr KeyPair kOtherKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
};

// F1 to F24 run on without a gap, so F5 is 112 + 4 = 116.
constexpr int kFirstFunctionKeyCode = 112;  // F1

}  // namespace

int DesignKeyCode(int qtKey) {
    // Qt names a letter key by its capital, so V is 86 with or without Shift.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kFirstFunctionKeyCode + (qtKey - Qt::Key_F1);
    for (const KeyPair& pair : kOtherKeys) {
        if (pair.qtKey == qtKey) return pair.code;
    }
    return 0;
}

int DesignShiftState(Qt::KeyboardModifiers modifiers) {
    // Ctrl+Shift gives 2 | 1 = 3.
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// Enter and Backspace are settled before the modifiers, so Ctrl+Enter is still 13. Ctrl+V gives 86
// - 65 + 1 = 22.
int DesignKeyCharacter(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
    if (key == Qt::Key_Backspace) return 8;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::AltModifier)) return 0;  // a mnemonic, not typing
    // Platforms differ in the text of Ctrl+letter; the design's is the control character.
    if (modifiers.testFlag(Qt::ControlModifier)) return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 1 : 0;
    // UCS-4 keeps a character outside the 16-bit range in one piece; only the first character
    // counts.
    const QList<uint> typed = event.text().toUcs4();
    return !typed.isEmpty() && QChar::isPrint(char32_t(typed.front())) ? int(typed.front()) : 0;
}

}  // namespace quarnet
