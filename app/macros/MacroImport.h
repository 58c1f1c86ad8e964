#pragma once

#include "MacroMemory.h"

#include "protocol/Macro.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <vector>

namespace t3orb {

class MacroStore;

struct MacroImportResult {
    MacroList macros; // the list with the imported macros appended
    int importedCount = 0;
    bool limitReached = false; // a valid record found the list full
    // A macro, its moves cut into steps, needs more events than the macro memory holds
    // (macroimage::MaxEvents): nothing is imported, `macros` is `current`.
    bool exceedsMemory = false;
};

// Appends the valid records (an object with a text name, a number type and a list of action
// objects) to a copy of `current` until it holds MACRO_LIMIT user macros. Each new macro gets the
// trimmed name ("macro" when empty) made free with " (1)", " (2)" …, its pointer moves cut into
// playable steps, and `active` false; `cycle` and `isFireKey` are not taken over. A macro the
// mouse could never hold refuses the whole import as soon as its cutting passes the limit.
MacroImportResult importMacroRecords(const MacroList &current,
                                     const std::vector<nlohmann::ordered_json> &records,
                                     const std::function<QString()> &newId = {});

struct MacroImportOutcome {
    enum class Status {
        NotAMacroFile,  // not a ".zip" or ".json" name: nothing to say
        ParsingFailure, // the notice `parsingFailure`; nothing changed
        TooLarge,       // the file is past the bounds of a macro file; nothing changed
        DoesNotFit,     // the list with its macros would not fit the mouse's macro memory;
                        // nothing changed
        Imported,
    };
    Status status = Status::ParsingFailure;
    MacroList macros; // with Imported: the new list
    int importedCount = 0;
    bool limitReached = false;
    // With DoesNotFit: what the list would take; none when one macro alone outgrew the memory
    // and the import stopped cutting it.
    std::optional<MacroMemoryUse> memory;
};

// Reads a macro file and imports its records into a copy of `current`. The new list must fit the
// mouse's macro memory as a whole, as every save of the list must: otherwise nothing of the file
// is taken.
MacroImportOutcome readMacroImport(const MacroList &current, const QByteArray &bytes,
                                   const QString &fileName);
// The same, and on success the store takes the new list; otherwise the store is untouched. The
// bindings (remapBindings with macrochange::AppendedByImport) and the mouse are the caller's.
MacroImportOutcome importMacroFile(MacroStore &store, const QByteArray &bytes,
                                   const QString &fileName);

} // namespace t3orb
