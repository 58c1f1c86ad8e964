#include "keys/KeyEventCode.h"
#include "keys/KeyTables.h"

#include <string_view>

namespace t3orb::keys {

namespace {

struct QtKeyName {
    int qtKey;
    std::u16string_view name;
};

// Keys on the numeric keypad (Qt marks them with KeypadModifier). With Num Lock off the keypad
// sends navigation keys; the physical key is still the keypad digit.
// clang-format off
constexpr QtKeyName keypadCodes[] = {
    {Qt::Key_0, u"Numpad0"}, {Qt::Key_1, u"Numpad1"}, {Qt::Key_2, u"Numpad2"},
    {Qt::Key_3, u"Numpad3"}, {Qt::Key_4, u"Numpad4"}, {Qt::Key_5, u"Numpad5"},
    {Qt::Key_6, u"Numpad6"}, {Qt::Key_7, u"Numpad7"}, {Qt::Key_8, u"Numpad8"},
    {Qt::Key_9, u"Numpad9"},
    {Qt::Key_Insert, u"Numpad0"}, {Qt::Key_End, u"Numpad1"}, {Qt::Key_Down, u"Numpad2"},
    {Qt::Key_PageDown, u"Numpad3"}, {Qt::Key_Left, u"Numpad4"}, {Qt::Key_Clear, u"Numpad5"},
    {Qt::Key_Right, u"Numpad6"}, {Qt::Key_Home, u"Numpad7"}, {Qt::Key_Up, u"Numpad8"},
    {Qt::Key_PageUp, u"Numpad9"},
    {Qt::Key_Period, u"NumpadDecimal"}, {Qt::Key_Delete, u"NumpadDecimal"},
    {Qt::Key_Comma, u"NumpadComma"}, {Qt::Key_Slash, u"NumpadDivide"},
    {Qt::Key_Asterisk, u"NumpadMultiply"}, {Qt::Key_Minus, u"NumpadSubtract"},
    {Qt::Key_Plus, u"NumpadAdd"}, {Qt::Key_Equal, u"NumpadEqual"},
    {Qt::Key_Enter, u"NumpadEnter"}, {Qt::Key_Return, u"NumpadEnter"},
};

// Everything else. Symbols are placed as on a US layout, shifted or not, because a Qt key names
// a character and the layout behind it is unknown here. A modifier without a side is taken as
// the left one, the key most people press.
constexpr QtKeyName keyCodes[] = {
    {Qt::Key_Exclam, u"Digit1"}, {Qt::Key_At, u"Digit2"}, {Qt::Key_NumberSign, u"Digit3"},
    {Qt::Key_Dollar, u"Digit4"}, {Qt::Key_Percent, u"Digit5"}, {Qt::Key_AsciiCircum, u"Digit6"},
    {Qt::Key_Ampersand, u"Digit7"}, {Qt::Key_Asterisk, u"Digit8"},
    {Qt::Key_ParenLeft, u"Digit9"}, {Qt::Key_ParenRight, u"Digit0"},
    {Qt::Key_Minus, u"Minus"}, {Qt::Key_Underscore, u"Minus"},
    {Qt::Key_Equal, u"Equal"}, {Qt::Key_Plus, u"Equal"},
    {Qt::Key_BracketLeft, u"BracketLeft"}, {Qt::Key_BraceLeft, u"BracketLeft"},
    {Qt::Key_BracketRight, u"BracketRight"}, {Qt::Key_BraceRight, u"BracketRight"},
    {Qt::Key_Backslash, u"Backslash"}, {Qt::Key_Bar, u"Backslash"},
    {Qt::Key_Semicolon, u"Semicolon"}, {Qt::Key_Colon, u"Semicolon"},
    {Qt::Key_Apostrophe, u"Quote"}, {Qt::Key_QuoteDbl, u"Quote"},
    {Qt::Key_QuoteLeft, u"Backquote"}, {Qt::Key_AsciiTilde, u"Backquote"},
    {Qt::Key_Comma, u"Comma"}, {Qt::Key_Less, u"Comma"},
    {Qt::Key_Period, u"Period"}, {Qt::Key_Greater, u"Period"},
    {Qt::Key_Slash, u"Slash"}, {Qt::Key_Question, u"Slash"},
    {Qt::Key_Space, u"Space"}, {Qt::Key_Return, u"Enter"}, {Qt::Key_Enter, u"NumpadEnter"},
    {Qt::Key_Escape, u"Escape"}, {Qt::Key_Backspace, u"Backspace"},
    {Qt::Key_Tab, u"Tab"}, {Qt::Key_Backtab, u"Tab"},
    {Qt::Key_CapsLock, u"CapsLock"}, {Qt::Key_NumLock, u"NumLock"},
    {Qt::Key_ScrollLock, u"ScrollLock"}, {Qt::Key_Print, u"PrintScreen"},
    {Qt::Key_SysReq, u"PrintScreen"}, {Qt::Key_Pause, u"Pause"},
    {Qt::Key_Insert, u"Insert"}, {Qt::Key_Delete, u"Delete"}, {Qt::Key_Home, u"Home"},
    {Qt::Key_End, u"End"}, {Qt::Key_PageUp, u"PageUp"}, {Qt::Key_PageDown, u"PageDown"},
    {Qt::Key_Left, u"ArrowLeft"}, {Qt::Key_Right, u"ArrowRight"}, {Qt::Key_Up, u"ArrowUp"},
    {Qt::Key_Down, u"ArrowDown"},
    {Qt::Key_Shift, u"ShiftLeft"}, {Qt::Key_Control, u"ControlLeft"}, {Qt::Key_Alt, u"AltLeft"},
    {Qt::Key_AltGr, u"AltRight"}, {Qt::Key_Meta, u"MetaLeft"}, {Qt::Key_Super_L, u"MetaLeft"},
    {Qt::Key_Super_R, u"MetaRight"},
    {Qt::Key_Menu, u"ContextMenu"}, {Qt::Key_Help, u"Help"},
    {Qt::Key_VolumeMute, u"AudioVolumeMute"}, {Qt::Key_VolumeUp, u"AudioVolumeUp"},
    {Qt::Key_VolumeDown, u"AudioVolumeDown"},
    {Qt::Key_yen, u"IntlYen"}, {Qt::Key_Henkan, u"Convert"}, {Qt::Key_Muhenkan, u"NonConvert"},
    {Qt::Key_Hiragana_Katakana, u"KanaMode"},
};

// W3C key values of keys that type no character.
constexpr QtKeyName namedKeys[] = {
    {Qt::Key_Shift, u"Shift"}, {Qt::Key_Control, u"Control"}, {Qt::Key_Alt, u"Alt"},
    {Qt::Key_AltGr, u"AltGraph"}, {Qt::Key_Meta, u"Meta"}, {Qt::Key_Super_L, u"Meta"},
    {Qt::Key_Super_R, u"Meta"},
    {Qt::Key_CapsLock, u"CapsLock"}, {Qt::Key_NumLock, u"NumLock"},
    {Qt::Key_ScrollLock, u"ScrollLock"},
    {Qt::Key_Return, u"Enter"}, {Qt::Key_Enter, u"Enter"}, {Qt::Key_Tab, u"Tab"},
    {Qt::Key_Backtab, u"Tab"}, {Qt::Key_Space, u" "}, {Qt::Key_Backspace, u"Backspace"},
    {Qt::Key_Escape, u"Escape"}, {Qt::Key_Delete, u"Delete"}, {Qt::Key_Insert, u"Insert"},
    {Qt::Key_Home, u"Home"}, {Qt::Key_End, u"End"}, {Qt::Key_PageUp, u"PageUp"},
    {Qt::Key_PageDown, u"PageDown"}, {Qt::Key_Left, u"ArrowLeft"},
    {Qt::Key_Right, u"ArrowRight"}, {Qt::Key_Up, u"ArrowUp"}, {Qt::Key_Down, u"ArrowDown"},
    {Qt::Key_Clear, u"Clear"}, {Qt::Key_Print, u"PrintScreen"}, {Qt::Key_SysReq, u"PrintScreen"},
    {Qt::Key_Pause, u"Pause"}, {Qt::Key_Menu, u"ContextMenu"}, {Qt::Key_Help, u"Help"},
    {Qt::Key_VolumeMute, u"AudioVolumeMute"}, {Qt::Key_VolumeUp, u"AudioVolumeUp"},
    {Qt::Key_VolumeDown, u"AudioVolumeDown"},
};
// clang-format on

template <std::size_t N> std::u16string_view nameIn(const QtKeyName (&table)[N], int qtKey) {
    for (const QtKeyName &entry : table) {
        if (entry.qtKey == qtKey)
            return entry.name;
    }
    return {};
}

// Control characters (Ctrl+A types U+0001) and private-use texts are no key value.
bool isTypedText(QStringView text) {
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_PrivateUse)
            return false;
    }
    return true;
}

// Qt keys below this value are Unicode characters; above it they name special keys.
constexpr int firstSpecialQtKey = 0x01000000;

} // namespace

QStringView codeOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (const auto code = nameIn(keypadCodes, qtKey); !code.empty())
            return toView(code);
    }
    // Letters and digits by position in their run; the names are spelled out so the views
    // point into constant data.
    static constexpr std::u16string_view letters[] = {
        u"KeyA", u"KeyB", u"KeyC", u"KeyD", u"KeyE", u"KeyF", u"KeyG", u"KeyH", u"KeyI",
        u"KeyJ", u"KeyK", u"KeyL", u"KeyM", u"KeyN", u"KeyO", u"KeyP", u"KeyQ", u"KeyR",
        u"KeyS", u"KeyT", u"KeyU", u"KeyV", u"KeyW", u"KeyX", u"KeyY", u"KeyZ"};
    static constexpr std::u16string_view digits[] = {u"Digit0", u"Digit1", u"Digit2", u"Digit3",
                                                     u"Digit4", u"Digit5", u"Digit6", u"Digit7",
                                                     u"Digit8", u"Digit9"};
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return toView(letters[qtKey - Qt::Key_A]);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return toView(digits[qtKey - Qt::Key_0]);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        static constexpr std::u16string_view functionKeys[] = {
            u"F1",  u"F2",  u"F3",  u"F4",  u"F5",  u"F6",  u"F7",  u"F8",
            u"F9",  u"F10", u"F11", u"F12", u"F13", u"F14", u"F15", u"F16",
            u"F17", u"F18", u"F19", u"F20", u"F21", u"F22", u"F23", u"F24"};
        return toView(functionKeys[qtKey - Qt::Key_F1]);
    }
    return toView(nameIn(keyCodes, qtKey));
}

QString keyValueOf(int qtKey, Qt::KeyboardModifiers modifiers, QStringView text) {
    if (const auto name = nameIn(namedKeys, qtKey); !name.empty())
        return toView(name).toString();
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(qtKey - Qt::Key_F1 + 1);
    if (isTypedText(text))
        return text.toString();
    // No usable text (a Ctrl combination, or a synthetic event): the character the Qt key names,
    // in lower case unless Shift is held, as the key would have typed it.
    if (qtKey > 0 && qtKey < firstSpecialQtKey) {
        const char32_t codePoint = static_cast<char32_t>(qtKey);
        const QString character = QString::fromUcs4(&codePoint, 1);
        return modifiers.testFlag(Qt::ShiftModifier) ? character : character.toLower();
    }
    return QStringLiteral("Unidentified");
}

} // namespace t3orb::keys
