/*
 * Sizes a macro list by encoding its macros and adding up the bytes, then words the result for a
 * refusal message. No size formula is kept here, so the figures follow whatever the encoder
 * produces.
 */
#include "MacroMemory.h"

#include "i18n/Translator.h"
#include "protocol/MacroImage.h"

namespace t3orb {

int macroMemoryBytes(const Macro &macro) {
    // The key usages change the bytes' values, never their number.
    return int(macroimage::encodeEvents(macro, nullptr).size());
}

MacroMemoryUse macroMemoryUse(const MacroList &macros) {
    MacroMemoryUse use;
    use.capacityBytes = macroimage::BankSize;
    use.macros = int(macros.size());
    int eventBytes = 0;
    for (const Macro &macro : macros)
        eventBytes += macroMemoryBytes(macro);
    use.events = eventBytes / macroimage::EventBytes;
    // The offset counts once, even for an empty list.
    use.usedBytes = macroimage::FirstEventOffset + eventBytes;
    // Both limits matter: a list of many short macros can run out of table slots with bytes still
    // free.
    use.fits = use.usedBytes <= use.capacityBytes && use.macros <= macroimage::TableSlots;
    return use;
}

QString macroMemoryFullText(Translator &translator, const std::optional<MacroMemoryUse> &use) {
    const QString full = translator.t(QStringLiteral("macroMemoryFull"));
    if (!use)
        return full;
    return full + QStringLiteral(" (") +
           translator.t(QStringLiteral("macroMemory"),
                        {{QStringLiteral("used"), use->usedBytes},
                         {QStringLiteral("total"), use->capacityBytes}}) +
           u')';
}

} // namespace t3orb
