#pragma once

#include "protocol/Macro.h"

#include <QHash>
#include <QString>

namespace t3orb {

class LocalStore;
class MacroStore;

// The rapid-fire key: a macro of its own kind that clicks the left button, kept in the macro list
// beside the user's macros (one at most after every save) and bound to any number of buttons.
namespace rapidfire {

inline constexpr int MinInterval = 1;
inline constexpr int MaxInterval = 16000;
inline constexpr int DefaultInterval = 10;
inline constexpr int MinCount = 0;
inline constexpr int MaxCount = 100;
inline constexpr int DefaultCount = 1;
// A remembered value is taken within these bounds, which are wider than the fields'.
inline constexpr int MaxStoredInterval = 100000;
inline constexpr int MaxStoredCount = 10000;
// The mouse's macro table: the user macros and the rapid-fire macro together.
inline constexpr int MacroSlots = 32;

inline const QString DelayKey = QStringLiteral("fireKey_delayTime");
inline const QString TimesKey = QStringLiteral("fireKey_times");

struct Settings {
    int interval = DefaultInterval; // ms between a release and the next press
    int count = DefaultCount;       // clicks per press; 0 clicks while the button is held
    bool operator==(const Settings &) const = default;
};

// The settings remembered by the last save, each taken only when it reads as a whole number
// within its stored bounds; otherwise the first value stays.
Settings readSettings(const LocalStore &store);

// What the fields keep of a typed text: a whole number clamped to the field's range, or the
// lowest value (1 ms, 0 clicks) when the text holds no number.
int intervalFromText(const QString &text);
int countFromText(const QString &text);

// The macro that clicks the left button `count` times (loop mode 0) or while held (count 0,
// loop mode 2), `interval` ms after each release but the last.
Macro buildMacro(const QString &name, int interval, int count);

// A macro list with its first rapid-fire macro replaced by `fireKey` and the others dropped, and
// where each old position went.
struct ReplacedFireKey {
    MacroList macros;
    QHash<int, int> newPosition; // old position -> new position
    int fireKeyPosition = -1;    // -1: the old list held no rapid-fire macro
};
ReplacedFireKey replaceFireKeyMacros(const MacroList &old, const Macro &fireKey);

// Drops every rapid-fire macro and the remembered settings; true when a macro went.
bool forget(MacroStore &macros, LocalStore &store);

} // namespace rapidfire
} // namespace t3orb
