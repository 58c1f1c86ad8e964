/*
 * Checks how a key event becomes two names: code for the physical key and key for what it types or
 * does. Each table holds events of one KeyPlatform and goes through keyEventCode by way of
 * expectCodes. The platform decides whether the native code is read as an XKB keycode, read as a
 * Windows scan code or ignored; where it gives no answer, the Qt key and the keypad modifier
 * decide. The last test ties both scan code lookups to the usage table of KeyTables.
 */
#include "keys/KeyEventCode.h"
#include "keys/KeyTables.h"

#include <gtest/gtest.h>

#include <set>

using namespace t3orb::keys;

namespace {

// One event with the two names expected of it. The event is written as Qt key, modifiers, native
// code, text and platform; `what` serves only to identify the case in a failure message.
struct EventCase {
    const char *what;
    KeyEventInfo event;
    QString code;
    QString key;
};

// The checks are EXPECT rather than ASSERT, so a wrong code does not hide a wrong key. Failures
// are reported at these lines whichever table the case came from, which is why `what` is printed.
void expectCodes(const EventCase &c) {
    const KeyEventCode result = keyEventCode(c.event);
    EXPECT_EQ(result.code, c.code) << c.what;
    EXPECT_EQ(result.key, c.key) << c.what;
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
// Qt uses the same key value for both blocks, as with Key_Left or Key_1, and this flag marks the
// event as coming from the keypad.
constexpr Qt::KeyboardModifiers keypad = Qt::KeypadModifier;

} // namespace

TEST(KeyEventCode, ReadsXkbKeycodesAsEvdevPlusEight) {
    const auto xkb = KeyPlatform::Xkb;
    // The code follows the keycode and the key follows the layout: keycode 24 is evdev 16, the Q
    // position, so it gives KeyQ even when the layout types "a" there. Text that is a control
    // character cannot be the key, so Ctrl+C with "\x03" expects "c". Keycodes 0 and 5 lie below
    // the offset of 8 and have no evdev code, so there the Qt key decides.
    const EventCase cases[] = {
        {"letter", {Qt::Key_A, none, 38, "a", xkb}, "KeyA", "a"},
        {"position wins over the layout's letter", {Qt::Key_A, none, 24, "a", xkb}, "KeyQ", "a"},
        {"shifted digit", {Qt::Key_Exclam, Qt::ShiftModifier, 10, "!", xkb}, "Digit1", "!"},
        {"left shift", {Qt::Key_Shift, none, 50, "", xkb}, "ShiftLeft", "Shift"},
        {"right shift", {Qt::Key_Shift, none, 62, "", xkb}, "ShiftRight", "Shift"},
        {"right ctrl", {Qt::Key_Control, none, 105, "", xkb}, "ControlRight", "Control"},
        {"AltGr", {Qt::Key_AltGr, none, 108, "", xkb}, "AltRight", "AltGraph"},
        {"left super", {Qt::Key_Super_L, none, 133, "", xkb}, "MetaLeft", "Meta"},
        {"keypad enter", {Qt::Key_Enter, keypad, 104, "\r", xkb}, "NumpadEnter", "Enter"},
        {"main enter", {Qt::Key_Return, none, 36, "\r", xkb}, "Enter", "Enter"},
        {"arrow", {Qt::Key_Left, none, 113, "", xkb}, "ArrowLeft", "ArrowLeft"},
        {"keypad 4 without Num Lock", {Qt::Key_Left, keypad, 83, "", xkb}, "Numpad4", "ArrowLeft"},
        {"keypad 1", {Qt::Key_1, keypad, 87, "1", xkb}, "Numpad1", "1"},
        {"space", {Qt::Key_Space, none, 65, " ", xkb}, "Space", " "},
        {"F24", {Qt::Key_F24, none, 202, "", xkb}, "F24", "F24"},
        {"volume up", {Qt::Key_VolumeUp, none, 123, "", xkb}, "AudioVolumeUp", "AudioVolumeUp"},
        {"ctrl+letter types a control character",
         {Qt::Key_C, Qt::ControlModifier, 54, "\x03", xkb},
         "KeyC",
         "c"},
        {"no keycode: the Qt key decides", {Qt::Key_A, none, 0, "a", xkb}, "KeyA", "a"},
        {"keycode below the offset", {Qt::Key_B, none, 5, "b", xkb}, "KeyB", "b"},
        {"unknown keycode, unknown key", {Qt::Key_Launch0, none, 300, "", xkb}, "", "Unidentified"},
    };
    for (const auto &c : cases)
        expectCodes(c);
}

TEST(KeyEventCode, ReadsWindowsScanCodesWithTheExtendedFlag) {
    const auto win = KeyPlatform::Windows;
    // Several pairs of keys share a low byte and differ only in the extended flag: 0x1D is left
    // Ctrl and 0x11D right Ctrl, 0x48 is keypad 8 and 0x148 the up arrow. The flag may arrive as
    // bit 8 or as an E0 prefix, so 0x11D and 0xE01D must give the same code. Right Shift needs no
    // flag because it has a scan code of its own.
    const EventCase cases[] = {
        {"letter", {Qt::Key_A, none, 0x1E, "a", win}, "KeyA", "a"},
        {"left ctrl", {Qt::Key_Control, none, 0x1D, "", win}, "ControlLeft", "Control"},
        {"right ctrl, bit 8", {Qt::Key_Control, none, 0x11D, "", win}, "ControlRight", "Control"},
        {"right ctrl, E0 prefix",
         {Qt::Key_Control, none, 0xE01D, "", win},
         "ControlRight",
         "Control"},
        {"left alt", {Qt::Key_Alt, none, 0x38, "", win}, "AltLeft", "Alt"},
        {"right alt", {Qt::Key_Alt, none, 0x138, "", win}, "AltRight", "Alt"},
        {"right shift is not extended",
         {Qt::Key_Shift, none, 0x36, "", win},
         "ShiftRight",
         "Shift"},
        {"left Windows key", {Qt::Key_Meta, none, 0x15B, "", win}, "MetaLeft", "Meta"},
        {"main enter", {Qt::Key_Return, none, 0x1C, "\r", win}, "Enter", "Enter"},
        {"keypad enter", {Qt::Key_Enter, keypad, 0x11C, "\r", win}, "NumpadEnter", "Enter"},
        {"arrow", {Qt::Key_Up, none, 0x148, "", win}, "ArrowUp", "ArrowUp"},
        {"keypad 8 without Num Lock", {Qt::Key_Up, keypad, 0x48, "", win}, "Numpad8", "ArrowUp"},
        {"keypad slash", {Qt::Key_Slash, keypad, 0x135, "/", win}, "NumpadDivide", "/"},
        {"main slash", {Qt::Key_Slash, none, 0x35, "/", win}, "Slash", "/"},
        {"Num Lock is extended", {Qt::Key_NumLock, none, 0x145, "", win}, "NumLock", "NumLock"},
        {"Pause is not", {Qt::Key_Pause, none, 0x45, "", win}, "Pause", "Pause"},
        {"Ctrl+Break", {Qt::Key_Pause, Qt::ControlModifier, 0x146, "", win}, "Pause", "Pause"},
        {"print screen", {Qt::Key_Print, none, 0x137, "", win}, "PrintScreen", "PrintScreen"},
        {"mute", {Qt::Key_VolumeMute, none, 0x120, "", win}, "AudioVolumeMute", "AudioVolumeMute"},
        {"F13", {Qt::Key_F13, none, 0x64, "", win}, "F13", "F13"},
        {"no scan code: the Qt key decides",
         {Qt::Key_Delete, none, 0, "", win},
         "Delete",
         "Delete"},
    };
    for (const auto &c : cases)
        expectCodes(c);

    // The scan code sits in bits 16 to 23 of lParam and the extended flag in bit 24, so shifting
    // right by 16 and keeping nine bits gives both: 0x011D0001 becomes 0x11D.
    EXPECT_EQ(windowsScanCodeFromLParam(0x011D0001u), 0x11Du); // right ctrl
    EXPECT_EQ(windowsScanCodeFromLParam(0x001D0001u), 0x1Du);
    // A release also sets the two top bits. Shifted, the value is 0xC138, and those bits must be
    // masked away to leave 0x138.
    EXPECT_EQ(windowsScanCodeFromLParam(0xC1380001u), 0x138u); // release of right alt
}

// The offscreen platform and synthetic events carry no scan code.
TEST(KeyEventCode, FallsBackToTheQtKey) {
    const auto other = KeyPlatform::Other;
    // Without a scan code the position is the one a US layout would use: "?" belongs to Slash, and
    // "+" to Equal unless the keypad flag makes it NumpadAdd. A modifier that does not tell its
    // side counts as the left one, while AltGr and Super_R bring their side with them. Code and
    // key can fail separately: F30 has a key but an empty code.
    const EventCase cases[] = {
        {"letter", {Qt::Key_A, none, 0, "a", other}, "KeyA", "a"},
        {"shifted letter", {Qt::Key_A, Qt::ShiftModifier, 0, "A", other}, "KeyA", "A"},
        {"letter without text", {Qt::Key_A, none, 0, "", other}, "KeyA", "a"},
        {"scan code is ignored", {Qt::Key_A, none, 24, "a", other}, "KeyA", "a"},
        {"digit", {Qt::Key_7, none, 0, "7", other}, "Digit7", "7"},
        {"keypad digit", {Qt::Key_7, keypad, 0, "7", other}, "Numpad7", "7"},
        {"keypad home", {Qt::Key_Home, keypad, 0, "", other}, "Numpad7", "Home"},
        {"keypad decimal", {Qt::Key_Period, keypad, 0, ".", other}, "NumpadDecimal", "."},
        {"keypad plus", {Qt::Key_Plus, keypad, 0, "+", other}, "NumpadAdd", "+"},
        {"main plus", {Qt::Key_Plus, Qt::ShiftModifier, 0, "+", other}, "Equal", "+"},
        {"keypad enter", {Qt::Key_Enter, keypad, 0, "\r", other}, "NumpadEnter", "Enter"},
        {"return", {Qt::Key_Return, none, 0, "\r", other}, "Enter", "Enter"},
        {"shifted symbol", {Qt::Key_Question, Qt::ShiftModifier, 0, "?", other}, "Slash", "?"},
        {"backtab", {Qt::Key_Backtab, Qt::ShiftModifier, 0, "", other}, "Tab", "Tab"},
        {"shift without a side", {Qt::Key_Shift, none, 0, "", other}, "ShiftLeft", "Shift"},
        {"ctrl without a side", {Qt::Key_Control, none, 0, "", other}, "ControlLeft", "Control"},
        {"alt without a side", {Qt::Key_Alt, none, 0, "", other}, "AltLeft", "Alt"},
        {"meta without a side", {Qt::Key_Meta, none, 0, "", other}, "MetaLeft", "Meta"},
        {"AltGr", {Qt::Key_AltGr, none, 0, "", other}, "AltRight", "AltGraph"},
        {"right super", {Qt::Key_Super_R, none, 0, "", other}, "MetaRight", "Meta"},
        {"F14", {Qt::Key_F14, none, 0, "", other}, "F14", "F14"},
        {"F30 has a key but no code", {Qt::Key_F30, none, 0, "", other}, "", "F30"},
        {"unknown", {Qt::Key_Launch0, none, 0, "", other}, "", "Unidentified"},
        {"typed character of no known key",
         {Qt::Key_Eacute, none, 0, QString(QChar(0xE9)), other},
         "",
         QString(QChar(0xE9))},
    };
    for (const auto &c : cases)
        expectCodes(c);
}

// The "wayland-egl" case shows that a variant of a plugin name counts like the plain name. Plugins
// without a native keyboard give Other, for which scan codes are ignored.
TEST(KeyEventCode, PlatformFromPluginName) {
    EXPECT_EQ(keyPlatformOf(u"xcb"), KeyPlatform::Xkb);
    EXPECT_EQ(keyPlatformOf(u"wayland"), KeyPlatform::Xkb);
    EXPECT_EQ(keyPlatformOf(u"wayland-egl"), KeyPlatform::Xkb);
    EXPECT_EQ(keyPlatformOf(u"windows"), KeyPlatform::Windows);
    EXPECT_EQ(keyPlatformOf(u"offscreen"), KeyPlatform::Other);
    EXPECT_EQ(keyPlatformOf(u"minimal"), KeyPlatform::Other);
}

// Every key the tables give a usage must be recordable from a real keyboard on both platforms;
// a misspelt code name in the scan code tables would leave one unreachable. The older GUI-key
// names are only ever read from old recordings.
TEST(KeyEventCode, EveryTableKeyHasAScanCodeOnBothPlatforms) {
    // Sets are enough because several scan codes may name one key, as 0x45 and 0x146 both give
    // Pause; what matters is that each name turns up at least once.
    std::set<QString> fromXkb;
    for (std::uint32_t keycode = 0; keycode < 0x200; ++keycode)
        fromXkb.insert(codeOfXkbKeycode(keycode).toString());
    std::set<QString> fromWindows;
    // Nine bits cover the whole range of the lookup: the low byte of the scan code, and the
    // extended flag in bit 8 for the upper half.
    for (std::uint32_t scanCode = 0; scanCode < 0x200; ++scanCode)
        fromWindows.insert(codeOfWindowsScanCode(scanCode).toString());

    for (const auto &row : domCodeToUsage()) {
        const QString code = toView(row.code).toString();
        // These two share the usages 0xE3 and 0xE7 with MetaLeft and MetaRight, so skipping them
        // leaves neither usage unchecked.
        if (code == "OSLeft" || code == "OSRight")
            continue;
        EXPECT_TRUE(fromXkb.count(code)) << code.toStdString();
        EXPECT_TRUE(fromWindows.count(code)) << code.toStdString();
    }
}
