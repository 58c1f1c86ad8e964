#pragma once

#include <Qt>

namespace t3orb {

// The keys of the macro screens for people who work without a pointer. The action list's cells
// and the macro rows are painted, so these say what a key does on them; the screens only carry
// the answer out.

// A key on a focused cell of the action list.
enum class CellKey {
    None,
    Activate,     // Enter, Space: arm a key or mouse button, open a delay or a move
    Remove,       // Delete, Backspace
    MoveEarlier,  // Alt+Up, Alt+Left
    MoveLater,    // Alt+Down, Alt+Right
    ToggleMarker, // Ctrl+Enter: press <-> release
    Previous,     // Left, Up: the control before it in the list
    Next,         // Right, Down
    First,        // Home
    Last,         // End
};
CellKey cellKeyCommand(int key, Qt::KeyboardModifiers modifiers);

// A key on a focused macro row of the macro tab.
enum class RowKey {
    None,
    Choose,   // Enter, Space: select (batch mode) or assign
    Edit,     // F2
    Remove,   // Delete
    Menu,     // the Menu key, Shift+F10
    MoveUp,   // Alt+Up
    MoveDown, // Alt+Down
};
RowKey rowKeyCommand(int key, Qt::KeyboardModifiers modifiers);

// The mouse button (0 left, 1 middle, 2 right, 3 back, 4 forward) that the digit keys 1 to 5
// give an armed mouse button cell, in the order the cell's help names them; -1 for other keys.
int mouseButtonOfDigit(int key);

// Escape stops a recording and is not recorded: every other key is, so a person without a pointer
// needs one key that stays out of the macro. Escape itself goes into a macro as an inserted key.
bool stopsRecording(int key);

} // namespace t3orb
