#include "MacroMemory.h"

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
    use.usedBytes = macroimage::FirstEventOffset + eventBytes;
    use.fits = use.usedBytes <= use.capacityBytes && use.macros <= macroimage::TableSlots;
    return use;
}

} // namespace t3orb
