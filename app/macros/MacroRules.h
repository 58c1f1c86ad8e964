#pragma once

#include "protocol/Macro.h"
#include "protocol/MoveText.h"

#include <QList>
#include <QString>

#include <functional>

namespace t3orb {

// User macros a list may hold besides the rapid-fire macro; with it the mouse's 32 table slots.
inline constexpr int MACRO_LIMIT = 31;
// The largest step of a pointer move that the mouse plays, per axis.
inline constexpr int MaxMoveStep = 15;

// The longest pointer move, per axis, that an import cuts into steps: 1024 steps, already twice
// what the mouse's macro memory holds. A longer move in a file is no move this program made, and
// cutting it would fill memory with actions.
inline constexpr int MaxSplitMove = MaxMoveStep * 1024;

// The delays the macro editors let the user set for a pause or a move, in ms. Each field of the
// mouse holds more (a move 16383 ms, a pause 65535 ms), but the editors keep within what every
// event can take and what a pause can still merge into the event before it.
inline constexpr qint64 MinEditorDelay = 1;
inline constexpr qint64 MaxEditorDelay = 16000;

// The delay an editor keeps for a typed value: held to MinEditorDelay..MaxEditorDelay.
qint64 clampEditorDelay(qint64 ms);

// The rapid-fire macro: marked so, or, in lists stored before the mark existed, known by name.
bool isFireKeyMacro(const Macro &macro);
int userMacroCount(const MacroList &macros);

// Lists stored before the mark existed name their rapid-fire macro "火力键" or "Fire key": give
// such macros (those without a mark) the mark, so later renames keep them apart.
MacroList markFireKeyMacros(MacroList macros);

// The positions of `positions` that lie within a list of `size`, ascending, each once.
QList<int> positionsWithin(const QList<int> &positions, qsizetype size);

// A new action id: a random version 4 UUID as text.
QString newMacroActionId();

// False for a move longer than MaxSplitMove on an axis; true for every other action.
bool isSplittableMove(const MacroAction &action);

// A pointer move cut into steps the mouse can play (at most 15 per axis), each but the last
// followed by a 10 ms pause; a move that fits is only rewritten to the canonical text, and one
// that does not parse, or is longer than MaxSplitMove, stays as
// it is. `newId` makes the ids of the added actions.
QList<MacroAction> splitMove(const MacroAction &action,
                             const std::function<QString()> &newId = newMacroActionId);

} // namespace t3orb
