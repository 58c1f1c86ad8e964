#pragma once

#include "protocol/MouseKey.h"

#include <QString>

namespace t3orb {
class Translator;
}

namespace t3orb::keys {

// The keyName of a record read back from the mouse: the first catalogue entry with the same four
// bytes (its untranslated name); else for a keyboard record the modifiers and key joined by "+"
// ("CTRL+SHIFT+A", "CTRL+0x68" for a key without a name); else for a macro the translated "Macro"
// followed by its number from 1; else empty.
QString assignmentLabel(int type, int code1, int code2, int code3, Translator &translator);

} // namespace t3orb::keys
