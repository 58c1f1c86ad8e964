#include "keys/KeyEventCode.h"
#include "keys/KeyTables.h"

#include <array>
#include <string_view>

namespace t3orb::keys {

namespace {

// One physical key per row: its code name, its Linux evdev code and its Windows set-1 scan code
// (0x1xx for an E0-prefixed key; 0 where that platform has none). Scan codes name positions, not
// characters, which is what code names mean: an AZERTY "A" key still reports "KeyQ".
struct NativeKey {
    std::u16string_view code;
    std::uint16_t evdev;
    std::uint16_t windows;
};

// clang-format off
constexpr NativeKey nativeKeys[] = {
    {u"KeyA", 0x1E, 0x1E}, {u"KeyB", 0x30, 0x30}, {u"KeyC", 0x2E, 0x2E}, {u"KeyD", 0x20, 0x20},
    {u"KeyE", 0x12, 0x12}, {u"KeyF", 0x21, 0x21}, {u"KeyG", 0x22, 0x22}, {u"KeyH", 0x23, 0x23},
    {u"KeyI", 0x17, 0x17}, {u"KeyJ", 0x24, 0x24}, {u"KeyK", 0x25, 0x25}, {u"KeyL", 0x26, 0x26},
    {u"KeyM", 0x32, 0x32}, {u"KeyN", 0x31, 0x31}, {u"KeyO", 0x18, 0x18}, {u"KeyP", 0x19, 0x19},
    {u"KeyQ", 0x10, 0x10}, {u"KeyR", 0x13, 0x13}, {u"KeyS", 0x1F, 0x1F}, {u"KeyT", 0x14, 0x14},
    {u"KeyU", 0x16, 0x16}, {u"KeyV", 0x2F, 0x2F}, {u"KeyW", 0x11, 0x11}, {u"KeyX", 0x2D, 0x2D},
    {u"KeyY", 0x15, 0x15}, {u"KeyZ", 0x2C, 0x2C},
    {u"Digit1", 0x02, 0x02}, {u"Digit2", 0x03, 0x03}, {u"Digit3", 0x04, 0x04},
    {u"Digit4", 0x05, 0x05}, {u"Digit5", 0x06, 0x06}, {u"Digit6", 0x07, 0x07},
    {u"Digit7", 0x08, 0x08}, {u"Digit8", 0x09, 0x09}, {u"Digit9", 0x0A, 0x0A},
    {u"Digit0", 0x0B, 0x0B},
    {u"Enter", 0x1C, 0x1C}, {u"Escape", 0x01, 0x01}, {u"Backspace", 0x0E, 0x0E},
    {u"Tab", 0x0F, 0x0F}, {u"Space", 0x39, 0x39}, {u"Minus", 0x0C, 0x0C},
    {u"Equal", 0x0D, 0x0D}, {u"BracketLeft", 0x1A, 0x1A}, {u"BracketRight", 0x1B, 0x1B},
    {u"Backslash", 0x2B, 0x2B}, {u"Semicolon", 0x27, 0x27}, {u"Quote", 0x28, 0x28},
    {u"Backquote", 0x29, 0x29}, {u"Comma", 0x33, 0x33}, {u"Period", 0x34, 0x34},
    {u"Slash", 0x35, 0x35}, {u"CapsLock", 0x3A, 0x3A},
    {u"F1", 0x3B, 0x3B}, {u"F2", 0x3C, 0x3C}, {u"F3", 0x3D, 0x3D}, {u"F4", 0x3E, 0x3E},
    {u"F5", 0x3F, 0x3F}, {u"F6", 0x40, 0x40}, {u"F7", 0x41, 0x41}, {u"F8", 0x42, 0x42},
    {u"F9", 0x43, 0x43}, {u"F10", 0x44, 0x44}, {u"F11", 0x57, 0x57}, {u"F12", 0x58, 0x58},
    {u"PrintScreen", 0x63, 0x137}, {u"ScrollLock", 0x46, 0x46},
    // Windows reports Pause without the extended flag and Num Lock with it.
    {u"Pause", 0x77, 0x45}, {u"NumLock", 0x45, 0x145},
    {u"Insert", 0x6E, 0x152}, {u"Home", 0x66, 0x147}, {u"PageUp", 0x68, 0x149},
    {u"Delete", 0x6F, 0x153}, {u"End", 0x6B, 0x14F}, {u"PageDown", 0x6D, 0x151},
    {u"ArrowRight", 0x6A, 0x14D}, {u"ArrowLeft", 0x69, 0x14B}, {u"ArrowDown", 0x6C, 0x150},
    {u"ArrowUp", 0x67, 0x148},
    {u"NumpadDivide", 0x62, 0x135}, {u"NumpadMultiply", 0x37, 0x37},
    {u"NumpadSubtract", 0x4A, 0x4A}, {u"NumpadAdd", 0x4E, 0x4E}, {u"NumpadEnter", 0x60, 0x11C},
    {u"Numpad1", 0x4F, 0x4F}, {u"Numpad2", 0x50, 0x50}, {u"Numpad3", 0x51, 0x51},
    {u"Numpad4", 0x4B, 0x4B}, {u"Numpad5", 0x4C, 0x4C}, {u"Numpad6", 0x4D, 0x4D},
    {u"Numpad7", 0x47, 0x47}, {u"Numpad8", 0x48, 0x48}, {u"Numpad9", 0x49, 0x49},
    {u"Numpad0", 0x52, 0x52}, {u"NumpadDecimal", 0x53, 0x53},
    {u"IntlBackslash", 0x56, 0x56}, {u"ContextMenu", 0x7F, 0x15D}, {u"Power", 0x74, 0x15E},
    {u"NumpadEqual", 0x75, 0x59},
    {u"F13", 0xB7, 0x64}, {u"F14", 0xB8, 0x65}, {u"F15", 0xB9, 0x66}, {u"F16", 0xBA, 0x67},
    {u"F17", 0xBB, 0x68}, {u"F18", 0xBC, 0x69}, {u"F19", 0xBD, 0x6A}, {u"F20", 0xBE, 0x6B},
    {u"F21", 0xBF, 0x6C}, {u"F22", 0xC0, 0x6D}, {u"F23", 0xC1, 0x6E}, {u"F24", 0xC2, 0x76},
    {u"Help", 0x8A, 0x13B},
    {u"AudioVolumeMute", 0x71, 0x120}, {u"AudioVolumeUp", 0x73, 0x130},
    {u"AudioVolumeDown", 0x72, 0x12E},
    {u"NumpadComma", 0x79, 0x7E}, {u"IntlRo", 0x59, 0x73}, {u"KanaMode", 0x5D, 0x70},
    {u"IntlYen", 0x7C, 0x7D}, {u"Convert", 0x5C, 0x79}, {u"NonConvert", 0x5E, 0x7B},
    {u"Lang1", 0x7A, 0x72}, {u"Lang2", 0x7B, 0x71}, {u"Lang3", 0x5A, 0x78},
    {u"Lang4", 0x5B, 0x77}, {u"Lang5", 0x55, 0},
    {u"ControlLeft", 0x1D, 0x1D}, {u"ShiftLeft", 0x2A, 0x2A}, {u"AltLeft", 0x38, 0x38},
    {u"MetaLeft", 0x7D, 0x15B}, {u"ControlRight", 0x61, 0x11D}, {u"ShiftRight", 0x36, 0x36},
    {u"AltRight", 0x64, 0x138}, {u"MetaRight", 0x7E, 0x15C},
};

// Second scan codes Windows sends for a key: Ctrl+Pause sends E0 46, Alt+Print Screen sends 54.
constexpr NativeKey windowsAliases[] = {
    {u"Pause", 0, 0x146}, {u"PrintScreen", 0, 0x54},
};
// clang-format on

constexpr std::uint32_t xkbKeycodeOffset = 8;

// Direct indexes (row number + 1, 0 = no key) so a lookup is one array read.
template <std::size_t N, typename Field>
constexpr std::array<std::uint8_t, N> indexBy(Field field) {
    std::array<std::uint8_t, N> index{};
    for (std::size_t i = 0; i < std::size(nativeKeys); ++i) {
        const std::uint16_t value = field(nativeKeys[i]);
        if (value != 0)
            index[value] = static_cast<std::uint8_t>(i + 1);
    }
    return index;
}

static_assert(std::size(nativeKeys) < 255);
constexpr auto rowByEvdev = indexBy<256>([](const NativeKey &key) { return key.evdev; });
constexpr auto rowByWindows = indexBy<512>([](const NativeKey &key) { return key.windows; });

QStringView codeAt(std::uint8_t row) {
    return row == 0 ? QStringView() : toView(nativeKeys[row - 1].code);
}

} // namespace

QStringView codeOfXkbKeycode(std::uint32_t keycode) {
    if (keycode < xkbKeycodeOffset || keycode - xkbKeycodeOffset >= rowByEvdev.size())
        return {};
    return codeAt(rowByEvdev[keycode - xkbKeycodeOffset]);
}

QStringView codeOfWindowsScanCode(std::uint32_t scanCode) {
    // Accept the E0 prefix in the high byte as well as Qt's extended flag in bit 8.
    if ((scanCode & 0xFF00u) == 0xE000u)
        scanCode = 0x100u | (scanCode & 0xFFu);
    if (scanCode == 0 || scanCode >= rowByWindows.size())
        return {};
    for (const NativeKey &alias : windowsAliases) {
        if (alias.windows == scanCode)
            return toView(alias.code);
    }
    return codeAt(rowByWindows[scanCode]);
}

} // namespace t3orb::keys
