#pragma once

#include "protocol/Macro.h"
#include "protocol/MouseKey.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace t3orb {

class Translator;
struct DefaultsRecord;

// A button's assignment when the macro it ran is deleted.
struct DefaultAssignments {
    // The device layout's default keys (DefaultsRecord::keys), looked up by `index`.
    MouseKeyList layoutKeys;
    // The text of a translation key: the five mouse buttons get their translated names.
    std::function<QString(const QString &key)> buttonName;

    // Names come from `translator` when asked, so it must outlive the result.
    static DefaultAssignments from(const DefaultsRecord &defaults, Translator &translator);
    // Nothing when the layout has no record for the button.
    std::optional<MouseKey> forButton(const MouseKey &key) const;
};

// How the macro list changed; each kind brings the macro bindings in line its own way.
namespace macrochange {
// The macro at `index` was edited and saved.
struct Edited {
    int index = 0;
};
// The creator appended macros.
struct AppendedByCreator {};
// An import appended macros.
struct AppendedByImport {};
// The macros at `positions` (of the old list) were deleted.
struct Deleted {
    QList<int> positions;
    DefaultAssignments defaults;
};
} // namespace macrochange

using MacroChangeRule = std::variant<macrochange::Edited, macrochange::AppendedByCreator,
                                     macrochange::AppendedByImport, macrochange::Deleted>;

// The macro a button runs: the macro at its `code1` when it is bound to one that exists, else null.
const Macro *boundMacro(const MouseKey &key, const MacroList &macros);
// Whether the button runs the rapid-fire macro.
bool isBoundToFireKeyMacro(const MouseKey &key, const MacroList &macros);

// The key list after the macro list changed from `oldList` to `newList`: only buttons bound to a
// macro change. A binding whose position lies beyond the list is left as it is.
MouseKeyList remapBindings(const MouseKeyList &keys, const MacroList &oldList,
                           const MacroList &newList, const MacroChangeRule &rule);

} // namespace t3orb
