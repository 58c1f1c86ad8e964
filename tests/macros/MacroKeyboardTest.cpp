/*
 * Checks the tables that translate a key press into a command for the macro editor's cells and
 * rows, the digit keys that stand for mouse buttons, and the key that ends a recording. Each call
 * depends on its arguments alone. A combination that is not in a table yields None, so callers can
 * tell an unused key from a command.
 */
#include "macros/MacroKeyboard.h"

#include <gtest/gtest.h>

using namespace t3orb;

TEST(MacroKeyboard, CellKeysNeedTheirExactModifiers) {
    // The keypad modifier is disregarded: Enter on the keypad still activates, and Alt with a
    // keypad arrow still moves. Any other extra modifier counts, which is why Alt+Shift+Up gives
    // nothing.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        CellKey expected;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, CellKey::Activate},
        {Qt::Key_Enter, Qt::KeypadModifier, CellKey::Activate},
        {Qt::Key_Space, Qt::NoModifier, CellKey::Activate},
        {Qt::Key_Delete, Qt::NoModifier, CellKey::Remove},
        {Qt::Key_Backspace, Qt::NoModifier, CellKey::Remove},
        {Qt::Key_Up, Qt::AltModifier, CellKey::MoveEarlier},
        {Qt::Key_Left, Qt::AltModifier, CellKey::MoveEarlier},
        {Qt::Key_Down, Qt::AltModifier, CellKey::MoveLater},
        {Qt::Key_Right, Qt::AltModifier | Qt::KeypadModifier, CellKey::MoveLater},
        {Qt::Key_Return, Qt::ControlModifier, CellKey::ToggleMarker},
        {Qt::Key_Left, Qt::NoModifier, CellKey::Previous},
        {Qt::Key_Down, Qt::NoModifier, CellKey::Next},
        {Qt::Key_Home, Qt::NoModifier, CellKey::First},
        {Qt::Key_End, Qt::NoModifier, CellKey::Last},
        // Near misses do nothing rather than something unexpected.
        {Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier, CellKey::None},
        {Qt::Key_Space, Qt::ControlModifier, CellKey::None},
        {Qt::Key_Delete, Qt::ShiftModifier, CellKey::None},
        {Qt::Key_Home, Qt::AltModifier, CellKey::None},
        {Qt::Key_A, Qt::NoModifier, CellKey::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cellKeyCommand(c.key, c.modifiers), c.expected) << c.key << ' ' << c.modifiers;
}

TEST(MacroKeyboard, RowKeys) {
    // Rows differ from cells in their arrows: a plain Up gives no command here, and Alt+Left,
    // which moves a cell earlier, means nothing. Shift+F10 equals the Menu key, while F10 alone
    // does not.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        RowKey expected;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, RowKey::Choose},
        {Qt::Key_Space, Qt::NoModifier, RowKey::Choose},
        {Qt::Key_F2, Qt::NoModifier, RowKey::Edit},
        {Qt::Key_Delete, Qt::NoModifier, RowKey::Remove},
        {Qt::Key_Menu, Qt::NoModifier, RowKey::Menu},
        {Qt::Key_F10, Qt::ShiftModifier, RowKey::Menu},
        {Qt::Key_Up, Qt::AltModifier, RowKey::MoveUp},
        {Qt::Key_Down, Qt::AltModifier, RowKey::MoveDown},
        {Qt::Key_Up, Qt::NoModifier, RowKey::None},
        {Qt::Key_F10, Qt::NoModifier, RowKey::None},
        {Qt::Key_Left, Qt::AltModifier, RowKey::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowKeyCommand(c.key, c.modifiers), c.expected) << c.key << ' ' << c.modifiers;
}

TEST(MacroKeyboard, DigitsNameTheFiveButtonsAndOnlyEscapeStopsARecording) {
    // 1 left, 2 right, 3 middle, 4 back, 5 forward, in the cell's own numbers.
    EXPECT_EQ(mouseButtonOfDigit(Qt::Key_1), 0);
    // Digits 2 and 3 cross over: 2 gives button 2 and 3 gives button 1, so subtracting one from
    // the digit would swap right and middle.
    EXPECT_EQ(mouseButtonOfDigit(Qt::Key_2), 2);
    EXPECT_EQ(mouseButtonOfDigit(Qt::Key_3), 1);
    EXPECT_EQ(mouseButtonOfDigit(Qt::Key_4), 3);
    EXPECT_EQ(mouseButtonOfDigit(Qt::Key_5), 4);
    // 0 and 6 are the neighbours on either side of the valid digits; -1 means no button.
    for (int key : {Qt::Key_0, Qt::Key_6, Qt::Key_A, Qt::Key_Escape})
        EXPECT_EQ(mouseButtonOfDigit(key), -1);
    EXPECT_TRUE(stopsRecording(Qt::Key_Escape));
    for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Pause})
        EXPECT_FALSE(stopsRecording(key));
}
