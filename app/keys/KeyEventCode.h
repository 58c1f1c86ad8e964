#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

#include <cstdint>

namespace t3orb::keys {

// Turns a toolkit key event into the two texts the key tables and stored macros speak: the W3C
// key-event code name of the physical key ("KeyA", "ShiftLeft", "NumpadEnter") and the W3C key
// value ("a", "Shift", "Enter", " "). Plain data in, so it runs without a GUI; the QKeyEvent
// overload lives with the widgets.

// How to read the event's native scan code.
enum class KeyPlatform {
    Xkb,     // X11 and Wayland: the XKB keycode, which is the Linux evdev code + 8
    Windows, // Windows: the set-1 scan code, extended keys as 0x1xx (as Qt gives them) or 0xE0xx
    Other,   // no usable scan code (offscreen, unknown platforms): the Qt key decides
};

// The reading for a Qt platform plugin name ("xcb", "wayland-egl", "windows", "offscreen").
KeyPlatform keyPlatformOf(QStringView qpaPlatformName);

struct KeyEventInfo {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t nativeScanCode = 0;
    QString text;
    KeyPlatform platform = KeyPlatform::Other;
};

struct KeyEventCode {
    QString code; // empty when the key has no code name
    QString key;  // "Unidentified" when nothing names it
};

KeyEventCode keyEventCode(const KeyEventInfo &event);

// The parts, for callers that hold only one of them. Each returns an empty view when it does
// not know the key.
QStringView codeOfXkbKeycode(std::uint32_t keycode);
QStringView codeOfWindowsScanCode(std::uint32_t scanCode);
QStringView codeOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
QString keyValueOf(int qtKey, Qt::KeyboardModifiers modifiers, QStringView text);

// The scan code as Qt reports it (extended flag in bit 8) from a WM_KEYDOWN lParam, where the
// scan code sits in bits 16-23 and the extended flag in bit 24.
inline constexpr std::uint32_t windowsScanCodeFromLParam(std::uint32_t lParam) {
    return ((lParam >> 16) & 0xFFu) | (((lParam >> 24) & 1u) << 8);
}

} // namespace t3orb::keys
