/*
 * Turns a modifier byte into display names by walking a fixed table, whose row order sets the
 * output order.
 */
#include "keys/ModifierMask.h"

namespace t3orb::keys {

QStringList modifierNames(ModifierMask mask) {
    // Not bit order: combinations read "CTRL+WIN+ALT+SHIFT+key" wherever they are shown.
    struct Name {
        ModifierMask bits;
        const char *name;
    };
    static constexpr Name order[] = {
        {modifier::leftCtrl | modifier::rightCtrl, "CTRL"},
        {modifier::leftGui | modifier::rightGui, "WIN"},
        {modifier::leftAlt | modifier::rightAlt, "ALT"},
        {modifier::leftShift | modifier::rightShift, "SHIFT"},
    };
    QStringList names;
    for (const Name &entry : order) {
        // Either bit of a pair is enough: 0x11 gives CTRL once, 0x0A gives WIN then SHIFT, and 0
        // an empty list.
        if (mask & entry.bits)
            names.append(QLatin1StringView(entry.name));
    }
    return names;
}

} // namespace t3orb::keys
