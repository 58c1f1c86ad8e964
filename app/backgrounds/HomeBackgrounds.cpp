/*
 * Keeps the table of animated backgrounds and finds entries in it by exact, case-sensitive name.
 * The table's order is the menu order, and both lookups walk it from the start.
 */
#include "HomeBackgrounds.h"

namespace t3orb::home {

const QList<Background> &backgrounds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<Background> all{
        {QStringLiteral("sea"), QStringLiteral("bg_sea"), QStringLiteral("#1a365d"),
         QStringLiteral("#ff6b6b")},
        {QStringLiteral("starry"), QStringLiteral("bg_starry"), QStringLiteral("#1a1a3a"),
         QStringLiteral("#e1bee7")},
        {QStringLiteral("jellyfish"), QStringLiteral("bg_jellyfish"), QStringLiteral("#0d1b2a"),
         QStringLiteral("#64b5f6")},
        {QStringLiteral("fireworks"), QStringLiteral("bg_fireworks"), QStringLiteral("#2d1b1b"),
         QStringLiteral("#ff7043")},
        {QStringLiteral("particle"), QStringLiteral("bg_particle"), QStringLiteral("#1a2d1a"),
         QStringLiteral("#81c784")},
        {QStringLiteral("snow"), QStringLiteral("bg_snow"), QStringLiteral("#a8e6cf"),
         QStringLiteral("#ff6b35")},
    };
    return all;
}

Background backgroundNamed(const QString &name) {
    for (const Background &background : backgrounds()) {
        if (background.name == name)
            return background;
    }
    // An unknown name comes back unchanged with an empty label key, so the result alone does not
    // show a failed lookup; isBackgroundName() does.
    return {name, QString(), QStringLiteral("#000"), QStringLiteral("#ffffff")};
}

bool isBackgroundName(const QString &name) {
    for (const Background &background : backgrounds()) {
        if (background.name == name)
            return true;
    }
    return false;
}

} // namespace t3orb::home
