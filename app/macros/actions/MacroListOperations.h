#pragma once

#include "macros/MacroImport.h"
#include "protocol/Macro.h"
#include "protocol/MouseKey.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace t3orb {

class DeviceContext;
class MouseProtocol;

// The whole user actions of the macro list: each runs the macro store, the bindings, the device
// context, the current profile and the mouse in one place, so no screen strings them together.
// Everything on the computer changes before the first write leaves; the writes only use the
// mouse they started with, so the context may go away while they run.

enum class MacroBindResult {
    Bound,             // the button runs the macro and the mouse took its table
    WriteFailed,       // bound on the computer; the mouse did not take the table (logged)
    MarkedOnly,        // no button selected: only the active mark moved
    LeftButtonRefused, // the left button keeps its click; nothing changed
    NoSuchMacro,       // no user macro at that position; nothing changed
    // The list does not fit the mouse's macro memory, so the mouse does not hold it (a list
    // stored before the fit rule, say): a binding would name a slot it does not have. Nothing
    // changed.
    DoesNotFit,
};

// Marks the macro at `position` (of the store's list) active and binds it to the selected
// button with its repeat count (1 when absent) and loop mode; the key table write is awaited.
QCoro::Task<MacroBindResult> bindMacroToSelected(DeviceContext &context, int position);

// Deletes the macros at `positions` (of the store's list; others are ignored). Buttons bound to
// them get their default assignment back, the others follow their macro's new position; then the
// mouse gets the macro table and the key table. Returns how many macros went.
QCoro::Task<int> deleteMacros(DeviceContext &context, QList<int> positions);

// Imports the macros of a chosen file (".json" or ".zip") into the list, stopping at the limit.
// On success the store takes the new list, the mouse its macro table, and every macro binding
// takes the loop mode and name of the macro it points at.
QCoro::Task<MacroImportOutcome> importMacros(DeviceContext &context, QByteArray bytes,
                                             QString fileName);

// The last two steps of every change of the macro list: the key list into the context and the
// current profile, then (with a mouse) the macro table and the key table, each awaited. A failed
// write is logged ("setMacro failed", "setMouseKeys failed") and does not stop the other; false
// when one failed.
QCoro::Task<bool> storeKeysAndWriteMacros(DeviceContext &context, MacroList macros,
                                          MouseKeyList keys);

} // namespace t3orb
