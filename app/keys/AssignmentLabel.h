#pragma once

#include <QString>

namespace t3orb {
class Translator;
}

namespace t3orb::keys {

// Assignment types of the four-byte button record.
namespace assignment {
inline constexpr int keyboard = 0x10;
inline constexpr int mouseButton = 0x20;
inline constexpr int mouseFunction = 0x21;
inline constexpr int consumer = 0x30;
inline constexpr int macro = 0x70;
inline constexpr int dpiStep = 0xF0;
} // namespace assignment

// Whether a record read back from the mouse replaces the layout default of its button. Types 0x00
// and 0xFF mark a button the mouse holds nothing for; the default stays, label included.
constexpr bool isAssignedType(int type) {
    return type != 0x00 && type != 0xFF;
}

// The keyName of a record read back from the mouse: the first catalogue entry with the same four
// bytes (its untranslated name); else for a keyboard record the modifiers and key joined by "+"
// ("CTRL+SHIFT+A", "CTRL+0x68" for a key without a name); else for a macro the translated "Macro"
// followed by its number from 1; else empty.
QString assignmentLabel(int type, int code1, int code2, int code3, Translator &translator);

} // namespace t3orb::keys
