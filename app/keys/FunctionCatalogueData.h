// The function catalogue as constant data: every group and entry in display order, with the
// codes as hexadecimal text the way the catalogue is written. Transcribed by a script: keep groups,
// order and texts. Included only by FunctionCatalogue.cpp.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace t3orb::keys::data {

// One row of the catalogue. Rows are filled by position and the six fields have the same type, so
// changing their order here would still compile but put texts into the wrong fields. The views
// point at string literals, which live as long as the program.
struct CatalogueEntry {
    std::u16string_view name;
    std::u16string_view desc;
    // The first of the four values by which assignmentLabel recognises a record; buildEntry turns
    // the texts into numbers.
    std::u16string_view type;
    // In the shortcut rows this is the sum of the modifiers held: "Alt + Tab" has 0x04, "Ctrl + Z"
    // 0x01 and "Ctrl + Shift + Esc" 0x03, so Shift adds 0x02.
    std::u16string_view code1;
    // In the rows typed 0x10 this is the key: "LWindows + D" carries 0x07, the same as the plain
    // "D".
    std::u16string_view code2;
    // "0x00" in every row, yet still compared, so a record with another value here matches no
    // entry.
    std::u16string_view code3;
};

// A heading with its rows. It does not own them: the span refers to an array that must outlive the
// group, so the rows have to be named constants with static storage, not temporaries.
struct CatalogueGroup {
    std::u16string_view kind;
    std::u16string_view name;
    std::span<const CatalogueEntry> entries;
};

// clang-format off
inline constexpr std::array<CatalogueEntry, 26> universalKbLettersEntries{{
    {u"A", u"", u"0x10", u"0x00", u"0x04", u"0x00"},
    {u"B", u"", u"0x10", u"0x00", u"0x05", u"0x00"},
    {u"C", u"", u"0x10", u"0x00", u"0x06", u"0x00"},
    {u"D", u"", u"0x10", u"0x00", u"0x07", u"0x00"},
    {u"E", u"", u"0x10", u"0x00", u"0x08", u"0x00"},
    {u"F", u"", u"0x10", u"0x00", u"0x09", u"0x00"},
    {u"G", u"", u"0x10", u"0x00", u"0x0A", u"0x00"},
    {u"H", u"", u"0x10", u"0x00", u"0x0B", u"0x00"},
    {u"I", u"", u"0x10", u"0x00", u"0x0C", u"0x00"},
    {u"J", u"", u"0x10", u"0x00", u"0x0D", u"0x00"},
    {u"K", u"", u"0x10", u"0x00", u"0x0E", u"0x00"},
    {u"L", u"", u"0x10", u"0x00", u"0x0F", u"0x00"},
    {u"M", u"", u"0x10", u"0x00", u"0x10", u"0x00"},
    {u"N", u"", u"0x10", u"0x00", u"0x11", u"0x00"},
    {u"O", u"", u"0x10", u"0x00", u"0x12", u"0x00"},
    {u"P", u"", u"0x10", u"0x00", u"0x13", u"0x00"},
    {u"Q", u"", u"0x10", u"0x00", u"0x14", u"0x00"},
    {u"R", u"", u"0x10", u"0x00", u"0x15", u"0x00"},
    {u"S", u"", u"0x10", u"0x00", u"0x16", u"0x00"},
    {u"T", u"", u"0x10", u"0x00", u"0x17", u"0x00"},
    {u"U", u"", u"0x10", u"0x00", u"0x18", u"0x00"},
    {u"V", u"", u"0x10", u"0x00", u"0x19", u"0x00"},
    {u"W", u"", u"0x10", u"0x00", u"0x1A", u"0x00"},
    {u"X", u"", u"0x10", u"0x00", u"0x1B", u"0x00"},
    {u"Y", u"", u"0x10", u"0x00", u"0x1C", u"0x00"},
    {u"Z", u"", u"0x10", u"0x00", u"0x1D", u"0x00"},
}};
// The 26 letters have consecutive codes, from 0x04 for A to 0x1D for Z.
inline constexpr CatalogueGroup universalKbLettersGroup{u"keyboard", u"kb_letters", universalKbLettersEntries};

// The count is part of the type and has to change with the rows: too many rows do not compile,
// while too few leave empty rows at the end that would become nameless entries. The key 0 follows
// 9 in code as in display, 0x27 after 0x26.
inline constexpr std::array<CatalogueEntry, 10> universalKbNumbersEntries{{
    {u"1", u"", u"0x10", u"0x00", u"0x1E", u"0x00"},
    {u"2", u"", u"0x10", u"0x00", u"0x1F", u"0x00"},
    {u"3", u"", u"0x10", u"0x00", u"0x20", u"0x00"},
    {u"4", u"", u"0x10", u"0x00", u"0x21", u"0x00"},
    {u"5", u"", u"0x10", u"0x00", u"0x22", u"0x00"},
    {u"6", u"", u"0x10", u"0x00", u"0x23", u"0x00"},
    {u"7", u"", u"0x10", u"0x00", u"0x24", u"0x00"},
    {u"8", u"", u"0x10", u"0x00", u"0x25", u"0x00"},
    {u"9", u"", u"0x10", u"0x00", u"0x26", u"0x00"},
    {u"0", u"", u"0x10", u"0x00", u"0x27", u"0x00"},
}};
inline constexpr CatalogueGroup universalKbNumbersGroup{u"keyboard", u"kb_numbers", universalKbNumbersEntries};

// The codes have a gap: backslash is 0x31 and semicolon 0x33, so a code cannot be worked out from
// the row's position.
inline constexpr std::array<CatalogueEntry, 11> universalKbSymbolsEntries{{
    {u"-", u"Minus", u"0x10", u"0x00", u"0x2D", u"0x00"},
    {u"=", u"Equal", u"0x10", u"0x00", u"0x2E", u"0x00"},
    {u"[", u"Left Bracket", u"0x10", u"0x00", u"0x2F", u"0x00"},
    {u"]", u"Right Bracket", u"0x10", u"0x00", u"0x30", u"0x00"},
    {u"\\", u"Backslash", u"0x10", u"0x00", u"0x31", u"0x00"},
    {u";", u"Semicolon", u"0x10", u"0x00", u"0x33", u"0x00"},
    {u"'", u"Quote", u"0x10", u"0x00", u"0x34", u"0x00"},
    {u"`", u"Backtick", u"0x10", u"0x00", u"0x35", u"0x00"},
    {u",", u"Comma", u"0x10", u"0x00", u"0x36", u"0x00"},
    {u".", u"Period", u"0x10", u"0x00", u"0x37", u"0x00"},
    {u"/", u"Slash", u"0x10", u"0x00", u"0x38", u"0x00"},
}};
inline constexpr CatalogueGroup universalKbSymbolsGroup{u"keyboard", u"kb_symbols", universalKbSymbolsEntries};

// F-key n has the code 0x39 + n: F1 is 0x3A and F12 is 0x39 + 12 = 0x45.
inline constexpr std::array<CatalogueEntry, 12> universalKbFkeysEntries{{
    {u"F1", u"", u"0x10", u"0x00", u"0x3A", u"0x00"},
    {u"F2", u"", u"0x10", u"0x00", u"0x3B", u"0x00"},
    {u"F3", u"", u"0x10", u"0x00", u"0x3C", u"0x00"},
    {u"F4", u"", u"0x10", u"0x00", u"0x3D", u"0x00"},
    {u"F5", u"", u"0x10", u"0x00", u"0x3E", u"0x00"},
    {u"F6", u"", u"0x10", u"0x00", u"0x3F", u"0x00"},
    {u"F7", u"", u"0x10", u"0x00", u"0x40", u"0x00"},
    {u"F8", u"", u"0x10", u"0x00", u"0x41", u"0x00"},
    {u"F9", u"", u"0x10", u"0x00", u"0x42", u"0x00"},
    {u"F10", u"", u"0x10", u"0x00", u"0x43", u"0x00"},
    {u"F11", u"", u"0x10", u"0x00", u"0x44", u"0x00"},
    {u"F12", u"", u"0x10", u"0x00", u"0x45", u"0x00"},
}};
inline constexpr CatalogueGroup universalKbFkeysGroup{u"keyboard", u"kb_fkeys", universalKbFkeysEntries};

// Listed in display order, not by code: Enter 0x28, Space 0x2C, Backspace 0x2A. buildEntry passes
// the descriptions on without translating them.
inline constexpr std::array<CatalogueEntry, 15> universalKbEditEntries{{
    {u"Enter", u"回车键", u"0x10", u"0x00", u"0x28", u"0x00"},
    {u"Space", u"空格键", u"0x10", u"0x00", u"0x2C", u"0x00"},
    {u"Backspace", u"退格键", u"0x10", u"0x00", u"0x2A", u"0x00"},
    {u"Tab", u"Tab 键", u"0x10", u"0x00", u"0x2B", u"0x00"},
    {u"Esc", u"Esc 键", u"0x10", u"0x00", u"0x29", u"0x00"},
    {u"Delete", u"删除键", u"0x10", u"0x00", u"0x4C", u"0x00"},
    {u"Insert", u"插入键", u"0x10", u"0x00", u"0x49", u"0x00"},
    {u"Home", u"Home 键", u"0x10", u"0x00", u"0x4A", u"0x00"},
    {u"End", u"End 键", u"0x10", u"0x00", u"0x4D", u"0x00"},
    {u"PageUp", u"上翻页", u"0x10", u"0x00", u"0x4B", u"0x00"},
    {u"PageDown", u"下翻页", u"0x10", u"0x00", u"0x4E", u"0x00"},
    {u"CapsLock", u"大写锁定", u"0x10", u"0x00", u"0x39", u"0x00"},
    {u"PrintScreen", u"截屏键", u"0x10", u"0x00", u"0x46", u"0x00"},
    {u"ScrollLock", u"滚动锁定", u"0x10", u"0x00", u"0x47", u"0x00"},
    {u"Pause", u"暂停键", u"0x10", u"0x00", u"0x48", u"0x00"},
}};
inline constexpr CatalogueGroup universalKbEditGroup{u"keyboard", u"kb_edit", universalKbEditEntries};

inline constexpr std::array<CatalogueEntry, 4> universalKbArrowsEntries{{
    {u"Up", u"向上键", u"0x10", u"0x00", u"0x52", u"0x00"},
    {u"Down", u"向下键", u"0x10", u"0x00", u"0x51", u"0x00"},
    {u"Left", u"向左键", u"0x10", u"0x00", u"0x50", u"0x00"},
    {u"Right", u"向右键", u"0x10", u"0x00", u"0x4F", u"0x00"},
}};
inline constexpr CatalogueGroup universalKbArrowsGroup{u"keyboard", u"kb_arrows", universalKbArrowsEntries};

// The modifiers as keys of their own: their code is in code2 and code1 stays 0x00. In a shortcut
// the modifier goes into code1 instead, so "LCtrl" is 0xE0 in code2 while the Ctrl of "Ctrl + C"
// is 0x01 in code1.
inline constexpr std::array<CatalogueEntry, 8> universalKbModifiersEntries{{
    {u"LCtrl", u"左 Ctrl", u"0x10", u"0x00", u"0xE0", u"0x00"},
    {u"LShift", u"左 Shift", u"0x10", u"0x00", u"0xE1", u"0x00"},
    {u"LAlt", u"左 Alt", u"0x10", u"0x00", u"0xE2", u"0x00"},
    {u"LGUI", u"左 Win", u"0x10", u"0x00", u"0xE3", u"0x00"},
    {u"RCtrl", u"右 Ctrl", u"0x10", u"0x00", u"0xE4", u"0x00"},
    {u"RShift", u"右 Shift", u"0x10", u"0x00", u"0xE5", u"0x00"},
    {u"RAlt", u"右 Alt", u"0x10", u"0x00", u"0xE6", u"0x00"},
    {u"RGUI", u"右 Win", u"0x10", u"0x00", u"0xE7", u"0x00"},
}};
inline constexpr CatalogueGroup universalKbModifiersGroup{u"keyboard", u"kb_modifiers", universalKbModifiersEntries};

// These keys have codes apart from the main ones: "Num 1" is 0x59 and "1" is 0x1E, so a record
// read back keeps the two distinct.
inline constexpr std::array<CatalogueEntry, 17> universalKbNumpadEntries{{
    {u"NumLock", u"小键盘锁定", u"0x10", u"0x00", u"0x53", u"0x00"},
    {u"Num /", u"小键盘 /", u"0x10", u"0x00", u"0x54", u"0x00"},
    {u"Num *", u"小键盘 *", u"0x10", u"0x00", u"0x55", u"0x00"},
    {u"Num -", u"小键盘 -", u"0x10", u"0x00", u"0x56", u"0x00"},
    {u"Num +", u"小键盘 +", u"0x10", u"0x00", u"0x57", u"0x00"},
    {u"Num Enter", u"小键盘 Enter", u"0x10", u"0x00", u"0x58", u"0x00"},
    {u"Num 1", u"小键盘 1", u"0x10", u"0x00", u"0x59", u"0x00"},
    {u"Num 2", u"小键盘 2", u"0x10", u"0x00", u"0x5A", u"0x00"},
    {u"Num 3", u"小键盘 3", u"0x10", u"0x00", u"0x5B", u"0x00"},
    {u"Num 4", u"小键盘 4", u"0x10", u"0x00", u"0x5C", u"0x00"},
    {u"Num 5", u"小键盘 5", u"0x10", u"0x00", u"0x5D", u"0x00"},
    {u"Num 6", u"小键盘 6", u"0x10", u"0x00", u"0x5E", u"0x00"},
    {u"Num 7", u"小键盘 7", u"0x10", u"0x00", u"0x5F", u"0x00"},
    {u"Num 8", u"小键盘 8", u"0x10", u"0x00", u"0x60", u"0x00"},
    {u"Num 9", u"小键盘 9", u"0x10", u"0x00", u"0x61", u"0x00"},
    {u"Num 0", u"小键盘 0", u"0x10", u"0x00", u"0x62", u"0x00"},
    {u"Num .", u"小键盘 .", u"0x10", u"0x00", u"0x63", u"0x00"},
}};
inline constexpr CatalogueGroup universalKbNumpadGroup{u"keyboard", u"kb_numpad", universalKbNumpadEntries};

// Two record types share this table. The five buttons are typed 0x20 and each has one bit in
// code1, with forward, 0x10, listed before backward, 0x08. The other rows are typed 0x21; there
// scrollUp and scrollDown share code1, 0x38, and differ in code2, 0x01 against 0xFF.
inline constexpr std::array<CatalogueEntry, 10> universalMouseEntries{{
    {u"leftButton", u"", u"0x20", u"0x01", u"0x00", u"0x00"},
    {u"rightButton", u"", u"0x20", u"0x02", u"0x00", u"0x00"},
    {u"middleButton", u"", u"0x20", u"0x04", u"0x00", u"0x00"},
    {u"forward", u"", u"0x20", u"0x10", u"0x00", u"0x00"},
    {u"backward", u"", u"0x20", u"0x08", u"0x00", u"0x00"},
    {u"scrollUp", u"", u"0x21", u"0x38", u"0x01", u"0x00"},
    {u"scrollDown", u"", u"0x21", u"0x38", u"0xFF", u"0x00"},
    {u"scrollLeft", u"", u"0x21", u"0xF8", u"0xFF", u"0x00"},
    {u"scrollRight", u"", u"0x21", u"0xF8", u"0x01", u"0x00"},
    {u"DPI", u"", u"0x21", u"0x55", u"0x00", u"0x00"},
}};
inline constexpr CatalogueGroup universalMouseGroup{u"mouse", u"mouse", universalMouseEntries};

// code1 alone tells these rows apart, as code2 is 0x00 throughout: volumeUp is 0xE9 and volumeDown
// 0xEA.
inline constexpr std::array<CatalogueEntry, 6> universalMultimediaEntries{{
    {u"playPause", u"", u"0x30", u"0xCD", u"0x00", u"0x00"},
    {u"mute", u"", u"0x30", u"0xE2", u"0x00", u"0x00"},
    {u"previousTrack", u"", u"0x30", u"0xB6", u"0x00", u"0x00"},
    {u"nextTrack", u"", u"0x30", u"0xB5", u"0x00", u"0x00"},
    {u"volumeUp", u"", u"0x30", u"0xE9", u"0x00", u"0x00"},
    {u"volumeDown", u"", u"0x30", u"0xEA", u"0x00", u"0x00"},
}};
inline constexpr CatalogueGroup universalMultimediaGroup{u"media", u"multimedia", universalMultimediaEntries};

// Each row holds the Windows key, 0x08 in code1, with the code of a plain key: "LWindows + Tab"
// takes 0x2B from "Tab".
inline constexpr std::array<CatalogueEntry, 7> windowsWindowsEntries{{
    {u"hideShowDesktop", u"LWindows + D", u"0x10", u"0x08", u"0x07", u"0x00"},
    {u"fileExplorer", u"LWindows + E", u"0x10", u"0x08", u"0x08", u"0x00"},
    {u"lockScreen", u"LWindows + L", u"0x10", u"0x08", u"0x0F", u"0x00"},
    {u"search", u"LWindows + S", u"0x10", u"0x08", u"0x16", u"0x00"},
    {u"taskView", u"LWindows + Tab", u"0x10", u"0x08", u"0x2B", u"0x00"},
    {u"run", u"LWindows + R", u"0x10", u"0x08", u"0x15", u"0x00"},
    {u"windowsSettingsCenter", u"LWindows + I", u"0x10", u"0x08", u"0x0C", u"0x00"},
}};
inline constexpr CatalogueGroup windowsWindowsGroup{u"windows", u"Windows", windowsWindowsEntries};

inline constexpr std::array<CatalogueEntry, 3> windowsEfficiencyEntries{{
    {u"appSwitcher", u"Alt + Tab", u"0x10", u"0x04", u"0x2B", u"0x00"},
    {u"closeWindow", u"Alt + F4", u"0x10", u"0x04", u"0x3D", u"0x00"},
    {u"taskManager", u"Ctrl + Shift + Esc", u"0x10", u"0x03", u"0x29", u"0x00"},
}};
// Used by two tabs on Windows but listed once in windowsSection, so the flat list does not repeat
// it.
inline constexpr CatalogueGroup windowsEfficiencyGroup{u"efficiency", u"efficiency", windowsEfficiencyEntries};

// Unlike the multimedia rows of the same type, 0x30, these have a code2 as well: 0x02 for the
// browser functions and 0x01 for the other two.
inline constexpr std::array<CatalogueEntry, 5> windowsSystemEntries{{
    {u"browserHomePage", u"", u"0x30", u"0x23", u"0x02", u"0x00"},
    {u"browserRefresh", u"", u"0x30", u"0x27", u"0x02", u"0x00"},
    {u"browserBackward", u"", u"0x30", u"0x24", u"0x02", u"0x00"},
    {u"calculator", u"", u"0x30", u"0x92", u"0x01", u"0x00"},
    {u"myComputer", u"", u"0x30", u"0x94", u"0x01", u"0x00"},
}};
inline constexpr CatalogueGroup windowsSystemGroup{u"system", u"system", windowsSystemEntries};

// The rows hold Ctrl, 0x01, with the key's own code: "cut" takes 0x1B from "X". resetting uses the
// 0 of the main row, 0x27, so Ctrl with the numpad's 0, 0x62, is not this entry.
inline constexpr std::array<CatalogueEntry, 14> windowsEditEntries{{
    {u"cut", u"Ctrl + X", u"0x10", u"0x01", u"0x1B", u"0x00"},
    {u"copy", u"Ctrl + C", u"0x10", u"0x01", u"0x06", u"0x00"},
    {u"paste", u"Ctrl + V", u"0x10", u"0x01", u"0x19", u"0x00"},
    {u"redo", u"Ctrl + Y", u"0x10", u"0x01", u"0x1C", u"0x00"},
    {u"selectAll", u"Ctrl + A", u"0x10", u"0x01", u"0x04", u"0x00"},
    {u"undo", u"Ctrl + Z", u"0x10", u"0x01", u"0x1D", u"0x00"},
    {u"save", u"Ctrl + S", u"0x10", u"0x01", u"0x16", u"0x00"},
    {u"find", u"Ctrl + F", u"0x10", u"0x01", u"0x09", u"0x00"},
    {u"new", u"Ctrl + N", u"0x10", u"0x01", u"0x11", u"0x00"},
    {u"closeItem", u"Ctrl + W", u"0x10", u"0x01", u"0x1A", u"0x00"},
    {u"open", u"Ctrl + O", u"0x10", u"0x01", u"0x12", u"0x00"},
    {u"zoomIn", u"Ctrl + =", u"0x10", u"0x01", u"0x2E", u"0x00"},
    {u"zoomOut", u"Ctrl + -", u"0x10", u"0x01", u"0x2D", u"0x00"},
    {u"resetting", u"Ctrl + 0", u"0x10", u"0x01", u"0x27", u"0x00"},
}};
// The flat list holds these rows on each system, so a record of Ctrl and C reads back as "copy" on
// a Mac as well.
inline constexpr CatalogueGroup windowsEditGroup{u"edit", u"edit", windowsEditEntries};

// Cmd has the same value as the Windows key, 0x08, so some rows equal Windows ones: "Cmd + Tab"
// and "LWindows + Tab" are both 0x10, 0x08, 0x2B, 0x00. The flat list has the Windows row first,
// so such a record is labelled "taskView". "Cmd + Option + Esc" is 0x08 + 0x04 = 0x0C.
inline constexpr std::array<CatalogueEntry, 7> macMacEntries{{
    {u"spotlight", u"Cmd + Space", u"0x10", u"0x08", u"0x2C", u"0x00"},
    {u"hideApp", u"Cmd + H", u"0x10", u"0x08", u"0x0B", u"0x00"},
    {u"quitApp", u"Cmd + Q", u"0x10", u"0x08", u"0x14", u"0x00"},
    {u"appSwitcher", u"Cmd + Tab", u"0x10", u"0x08", u"0x2B", u"0x00"},
    {u"forceQuit", u"Cmd + Option + Esc", u"0x10", u"0x0C", u"0x29", u"0x00"},
    {u"preferences", u"Cmd + ,", u"0x10", u"0x08", u"0x36", u"0x00"},
    {u"missionControl", u"Ctrl + Up", u"0x10", u"0x01", u"0x52", u"0x00"},
}};
inline constexpr CatalogueGroup macMacGroup{u"mac", u"Mac", macMacEntries};

// The Windows edit functions with Cmd in place of Ctrl, less redo and resetting, hence 12 rows and
// not 14. "Cmd + S" has the bytes of "LWindows + S", so it reads back as "search".
inline constexpr std::array<CatalogueEntry, 12> macEditEntries{{
    {u"cut", u"Cmd + X", u"0x10", u"0x08", u"0x1B", u"0x00"},
    {u"copy", u"Cmd + C", u"0x10", u"0x08", u"0x06", u"0x00"},
    {u"paste", u"Cmd + V", u"0x10", u"0x08", u"0x19", u"0x00"},
    {u"selectAll", u"Cmd + A", u"0x10", u"0x08", u"0x04", u"0x00"},
    {u"undo", u"Cmd + Z", u"0x10", u"0x08", u"0x1D", u"0x00"},
    {u"save", u"Cmd + S", u"0x10", u"0x08", u"0x16", u"0x00"},
    {u"find", u"Cmd + F", u"0x10", u"0x08", u"0x09", u"0x00"},
    {u"closeItem", u"Cmd + W", u"0x10", u"0x08", u"0x1A", u"0x00"},
    {u"new", u"Cmd + N", u"0x10", u"0x08", u"0x11", u"0x00"},
    {u"open", u"Cmd + O", u"0x10", u"0x08", u"0x12", u"0x00"},
    {u"zoomIn", u"Cmd + =", u"0x10", u"0x08", u"0x2E", u"0x00"},
    {u"zoomOut", u"Cmd + -", u"0x10", u"0x08", u"0x2D", u"0x00"},
}};
inline constexpr CatalogueGroup macEditGroup{u"edit", u"edit", macEditEntries};

inline constexpr std::array<CatalogueEntry, 2> macSystemEntries{{
    {u"screenBrightnessUp", u"", u"0x30", u"0x6F", u"0x00", u"0x00"},
    {u"screenBrightnessDown", u"", u"0x30", u"0x70", u"0x00", u"0x00"},
}};
inline constexpr CatalogueGroup macSystemGroup{u"system", u"system", macSystemEntries};

// The two scroll rows repeat those of universalMouseEntries under the same names, so a label is
// the same whichever is found. forbidden has 0x00 in its three codes and is recognised by its
// type, 0x20.
inline constexpr std::array<CatalogueEntry, 4> extraOtherEntries{{
    {u"forbidden", u"", u"0x20", u"0x00", u"0x00", u"0x00"},
    {u"fireKey", u"", u"0x21", u"0x61", u"0x00", u"0x00"},
    {u"scrollLeft", u"", u"0x21", u"0xF8", u"0xFF", u"0x00"},
    {u"scrollRight", u"", u"0x21", u"0xF8", u"0x01", u"0x00"},
}};
// Reached through buildFlatList alone: forbidden and fireKey get a name when read back but are not
// offered in a tab.
inline constexpr CatalogueGroup extraOtherGroup{u"other", u"other", extraOtherEntries};

// Type 0xF0 and code1 0x01 are common to the rows, and code2 selects the function. The "DPI" row
// of the mouse group is a different record, typed 0x21.
inline constexpr std::array<CatalogueEntry, 3> extraDpiEntries{{
    {u"DPI +", u"", u"0xF0", u"0x01", u"0x01", u"0x00"},
    {u"DPI -", u"", u"0xF0", u"0x01", u"0x02", u"0x00"},
    {u"dpiSwitch", u"", u"0xF0", u"0x01", u"0x03", u"0x00"},
}};
inline constexpr CatalogueGroup extraDpiGroup{u"dpi", u"dpi", extraDpiEntries};

// buildFlatList reads the sections; the tabs name their groups themselves. A group left out here
// would still show in its tab, but its records would read back without their catalogue names. The
// elements are copies of the group constants and point at the same rows.
inline constexpr std::array<CatalogueGroup, 10> universalSection{{
    universalKbLettersGroup,
    universalKbNumbersGroup,
    universalKbSymbolsGroup,
    universalKbFkeysGroup,
    universalKbEditGroup,
    universalKbArrowsGroup,
    universalKbModifiersGroup,
    universalKbNumpadGroup,
    universalMouseGroup,
    universalMultimediaGroup,
}};

inline constexpr std::array<CatalogueGroup, 4> windowsSection{{
    windowsWindowsGroup,
    windowsEfficiencyGroup,
    windowsSystemGroup,
    windowsEditGroup,
}};

// Walked after windowsSection, so a row with the same bytes as a Windows row does not supply the
// label.
inline constexpr std::array<CatalogueGroup, 3> macSection{{
    macMacGroup,
    macEditGroup,
    macSystemGroup,
}};

// clang-format on

} // namespace t3orb::keys::data
