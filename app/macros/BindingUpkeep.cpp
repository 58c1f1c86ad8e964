/*
 * Keeps the macro bindings of the mouse buttons in step with the macro list. A binding refers to
 * its macro by position in code1 and carries copies of the macro's data: the name in keyName, the
 * loop count in code2 and the type in code3. remapBindings() picks one helper by the kind of
 * change; each works on its own copy of the keys and returns it. After a deletion, positions shift
 * and buttons that lost their macro get an assignment from DefaultAssignments.
 */
#include "BindingUpkeep.h"

#include "MacroRules.h"
#include "MacrosLogging.h"
#include "i18n/Translator.h"
#include "protocol/DeviceLayout.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace t3orb {

namespace {

// The five mouse buttons by keyValue: their default mouse-function code and name.
struct MouseButtonDefault {
    int code1;
    const char *nameKey;
};
// The position in this table is the keyValue, so the order matters: keyValue 3 gives code 0x08 and
// "backward".
constexpr std::array<MouseButtonDefault, 5> MouseButtonDefaults{{
    {0x01, "leftButton"},
    {0x02, "rightButton"},
    {0x04, "middleButton"},
    {0x08, "backward"},
    {0x10, "forward"},
}};
bool isMacroBinding(const MouseKey &key) {
    return key.type == assignment::macro;
}

bool within(int position, const MacroList &list) {
    return position >= 0 && position < list.size();
}

int loopCountOf(const Macro &macro) {
    // A macro without a cycle value counts as one run.
    return macro.cycle.value_or(1);
}

MouseKeyList afterEdit(MouseKeyList keys, const MacroList &list, int edited) {
    for (MouseKey &key : keys) {
        if (!isMacroBinding(key) || !within(key.code1, list))
            continue;
        const Macro &macro = list[key.code1];
        // The edited macro's bindings get its name, loop count and type. Bindings to other macros
        // get just their type renewed and keep their stored name and loop count.
        if (key.code1 == edited) {
            key.keyName = macro.name;
            key.code2 = loopCountOf(macro);
        }
        key.code3 = macro.type;
    }
    return keys;
}

MouseKeyList afterCreatorAppend(MouseKeyList keys, const MacroList &oldList,
                                const MacroList &newList) {
    for (MouseKey &key : keys) {
        // Checking the old list too leaves out bindings that pointed past its end. If 3 macros
        // become 4, a binding at position 3 is not tied to the new macro's type.
        if (isMacroBinding(key) && within(key.code1, oldList) && within(key.code1, newList))
            key.code3 = newList[key.code1].type;
    }
    return keys;
}

MouseKeyList afterImportAppend(MouseKeyList keys, const MacroList &newList) {
    for (MouseKey &key : keys) {
        // Unlike after the creator's append, the new list alone decides here, and the name is
        // renewed as well. If 3 macros become 4, a binding at position 3 takes the new macro's
        // name and type.
        if (isMacroBinding(key) && within(key.code1, newList)) {
            key.code3 = newList[key.code1].type;
            key.keyName = newList[key.code1].name;
        }
    }
    return keys;
}

MouseKeyList afterDelete(MouseKeyList keys, const MacroList &oldList, const MacroList &newList,
                         const macrochange::Deleted &rule) {
    const QList<int> deleted = positionsWithin(rule.positions, oldList.size());
    QHash<int, int> newPosition;
    // Each surviving macro moves up by the number of deleted ones before it; this walk needs the
    // deleted positions ascending and without duplicates. With 5 macros and 1 and 3 deleted, 0
    // stays 0, 2 becomes 1 and 4 becomes 2.
    for (int old = 0, removedBefore = 0; old < oldList.size(); ++old) {
        if (removedBefore < deleted.size() && deleted[removedBefore] == old)
            ++removedBefore;
        else
            newPosition.insert(old, old - removedBefore);
    }
    for (MouseKey &key : keys) {
        if (!isMacroBinding(key) || !within(key.code1, oldList))
            continue;
        // The macro survived, so the binding follows it to its new position. The loop count in
        // code2 is left as it was.
        if (const auto it = newPosition.constFind(key.code1); it != newPosition.cend()) {
            key.code1 = *it;
            if (within(key.code1, newList)) {
                key.keyName = newList[key.code1].name;
                key.code3 = newList[key.code1].type;
            }
        } else if (auto fallback = rule.defaults.forButton(key)) {
            // The macro is gone, so the default replaces the whole record, not just the codes.
            key = *fallback;
        } else {
            qCWarning(lcMacros) << "no default assignment for button" << key.index
                                << "whose macro was deleted";
        }
    }
    return keys;
}

} // namespace

DefaultAssignments DefaultAssignments::from(const DefaultsRecord &defaults,
                                            Translator &translator) {
    return {defaults.keys, [&translator](const QString &key) { return translator.t(key); }};
}

std::optional<MouseKey> DefaultAssignments::forButton(const MouseKey &key) const {
    // The five mouse buttons are answered from the table, before the layout is looked at. Starting
    // from a copy keeps the button's other fields, such as index: keyValue 2 becomes a mouse
    // function with code1 0x04 and both other codes 0.
    if (key.keyValue >= 0 && key.keyValue < static_cast<int>(MouseButtonDefaults.size())) {
        const MouseButtonDefault &button = MouseButtonDefaults[key.keyValue];
        MouseKey result = key;
        result.type = assignment::mouseButton;
        result.code1 = button.code1;
        result.code2 = 0;
        result.code3 = 0;
        const QString nameKey = QString::fromLatin1(button.nameKey);
        // Without a name function the translation key itself serves as the name, for example
        // "middleButton".
        result.keyName = buttonName ? buttonName(nameKey) : nameKey;
        return result;
    }
    const auto it = std::find_if(layoutKeys.begin(), layoutKeys.end(),
                                 [&](const MouseKey &k) { return k.index == key.index; });
    if (it == layoutKeys.end())
        return std::nullopt;
    return *it;
}

// The result points into `macros`, so it must not be used after that list changes or goes away.
const Macro *boundMacro(const MouseKey &key, const MacroList &macros) {
    return isMacroBinding(key) && within(key.code1, macros) ? &macros[key.code1] : nullptr;
}

bool isBoundToFireKeyMacro(const MouseKey &key, const MacroList &macros) {
    // The macro in the list decides, not the type copied into the key's code3.
    const Macro *macro = boundMacro(key, macros);
    return macro && isFireKeyMacro(*macro);
}

MouseKeyList remapBindings(const MouseKeyList &keys, const MacroList &oldList,
                           const MacroList &newList, const MacroChangeRule &rule) {
    return std::visit(
        [&](const auto &change) -> MouseKeyList {
            using Change = std::decay_t<decltype(change)>;
            // The last branch takes what the tests above it leave, which is Deleted. A new kind of
            // change needs its own branch here, as afterDelete() accepts no other type.
            if constexpr (std::is_same_v<Change, macrochange::Edited>)
                return afterEdit(keys, newList, change.index);
            else if constexpr (std::is_same_v<Change, macrochange::AppendedByCreator>)
                return afterCreatorAppend(keys, oldList, newList);
            else if constexpr (std::is_same_v<Change, macrochange::AppendedByImport>)
                return afterImportAppend(keys, newList);
            else
                return afterDelete(keys, oldList, newList, change);
        },
        rule);
}

} // namespace t3orb
