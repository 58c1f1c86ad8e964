/*
 * Maps a key and its modifiers to the command that a painted macro cell or row should carry out;
 * nothing here keeps state or acts on the command. Modifiers are compared as a whole set, so a
 * combination with an extra one, such as Ctrl+Alt+Up, matches no branch and gives None. The digit
 * and Escape helpers take only the key, so modifiers make no difference to them.
 */
#include "MacroKeyboard.h"

namespace t3orb {

namespace {

// The keypad's Enter and arrows carry the keypad modifier; it changes nothing here.
Qt::KeyboardModifiers meaningful(Qt::KeyboardModifiers modifiers) {
    return modifiers & ~Qt::KeypadModifier;
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CellKey cellKeyCommand(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = meaningful(modifiers);
    // The Alt and Ctrl branches return for every key, so a chord without a meaning ends as None
    // and can't fall through to the plain keys: Alt+Delete removes nothing.
    if (mods == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return CellKey::MoveEarlier;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return CellKey::MoveLater;
        default:
            return CellKey::None;
        }
    }
    if (mods == Qt::ControlModifier)
        return isEnter(key) ? CellKey::ToggleMarker : CellKey::None;
    if (mods != Qt::NoModifier)
        return CellKey::None;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return CellKey::Activate;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return CellKey::Remove;
    case Qt::Key_Left:
    case Qt::Key_Up:
        return CellKey::Previous;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return CellKey::Next;
    case Qt::Key_Home:
        return CellKey::First;
    case Qt::Key_End:
        return CellKey::Last;
    default:
        return CellKey::None;
    }
}

RowKey rowKeyCommand(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = meaningful(modifiers);
    // Rows move only with the vertical arrows; Alt+Left and Alt+Right, which move a cell, give
    // None here.
    if (mods == Qt::AltModifier) {
        if (key == Qt::Key_Up)
            return RowKey::MoveUp;
        if (key == Qt::Key_Down)
            return RowKey::MoveDown;
        return RowKey::None;
    }
    if (mods == Qt::ShiftModifier)
        return key == Qt::Key_F10 ? RowKey::Menu : RowKey::None;
    if (mods != Qt::NoModifier)
        return RowKey::None;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return RowKey::Choose;
    case Qt::Key_F2:
        return RowKey::Edit;
    case Qt::Key_Delete:
        return RowKey::Remove;
    case Qt::Key_Menu:
        return RowKey::Menu;
    default:
        return RowKey::None;
    }
}

// Digit minus one would mix up right and middle: digit 2 gives 2 and digit 3 gives 1. Since 0 is
// the left button, a caller has to test for -1 and not for zero.
int mouseButtonOfDigit(int key) {
    // Left, right and middle as people count them; the numbers are the cell's own.
    switch (key) {
    case Qt::Key_1:
        return 0;
    case Qt::Key_2:
        return 2;
    case Qt::Key_3:
        return 1;
    case Qt::Key_4:
        return 3;
    case Qt::Key_5:
        return 4;
    default:
        return -1;
    }
}

bool stopsRecording(int key) {
    return key == Qt::Key_Escape;
}

} // namespace t3orb
