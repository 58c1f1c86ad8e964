#pragma once

#include "macros/MacroMemory.h"
#include "protocol/Macro.h"

#include <QCoroTask>

#include <optional>

namespace t3orb {

class DeviceContext;

// Why a macro was not saved.
enum class MacroSaveProblem {
    None,
    NameTaken,  // another macro has the name
    MemoryFull, // the list with this macro would not fit the mouse's macro memory
    NotFound,   // the macro to replace is no longer in the list
};

struct MacroSaveCheck {
    MacroSaveProblem problem = MacroSaveProblem::None;
    // The memory the list would take with the macro saved.
    MacroMemoryUse memory;
};

// Whether `macro` can be saved over position `replacing` (or appended when there is none): its
// name must be no other macro's, and the list must still fit the macro memory, which the writer
// would otherwise refuse without the user ever learning why.
MacroSaveCheck checkMacroSave(const MacroList &macros, const Macro &macro,
                              std::optional<int> replacing);

struct MacroSaveOutcome {
    MacroSaveProblem problem = MacroSaveProblem::None;
    int position = -1; // where the saved macro stands
    // What the list takes (or, with MemoryFull, would take) of the macro memory.
    MacroMemoryUse memory;
};

// The creator's Save: the macro becomes the active one and is appended to the list, or, when
// this creator appended one already (`appended`), replaces that one. The bindings take their
// macros' loop modes, the key list goes to the context and the current profile, and with a mouse
// open the macro table and then the key table are written, both started without waiting (a
// failure is logged). Nothing changes when the check fails.
MacroSaveOutcome saveNewMacro(DeviceContext &context, Macro macro, std::optional<int> appended);

// The editor's Save: the macro replaces the one at `position`; bindings to it take its name,
// repeat count and loop mode, the others their macros' loop modes; the context and the current
// profile get the keys, and with a mouse open the macro table and then the key table are written,
// each waited for. The list and keys change before the first wait; after it only the protocol
// object is used, so the context may go away meanwhile. `written` is false when a write failed.
struct MacroReplaceOutcome {
    MacroSaveProblem problem = MacroSaveProblem::None;
    bool written = true;
    MacroMemoryUse memory; // as in MacroSaveOutcome
};
QCoro::Task<MacroReplaceOutcome> replaceMacro(DeviceContext &context, int position, Macro macro);

} // namespace t3orb
