#pragma once

#include "protocol/Macro.h"

#include <QString>

#include <optional>

// How much of the mouse's macro memory a macro list takes, so that the screens can show it and
// refuse a list before the writer does (the writer refuses it without a word to the user).
namespace t3orb {

class Translator;

struct MacroMemoryUse {
    int usedBytes = 0;     // start table, empty event and every macro's events
    int capacityBytes = 0; // one bank
    int events = 0;        // events of all macros together
    int macros = 0;
    bool fits = true; // the bank holds the bytes and the start table the macros
};

// The memory the list takes when written to the mouse.
MacroMemoryUse macroMemoryUse(const MacroList &macros);
// The bytes one macro adds to a list.
int macroMemoryBytes(const Macro &macro);

// Why a list was refused: `macroMemoryFull`, followed by what the list would take when that is
// known.
QString macroMemoryFullText(Translator &translator, const std::optional<MacroMemoryUse> &use);

} // namespace t3orb
