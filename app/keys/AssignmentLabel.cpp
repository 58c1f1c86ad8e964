/*
 * Names a button record by searching the flat catalogue first and composing a label only when no
 * entry has the same four bytes. A shortcut listed there therefore gets its catalogue name: type
 * 0x10 with codes 0x01, 0x06 and 0x00 gives "copy", not "CTRL+C".
 */
#include "keys/AssignmentLabel.h"

#include "i18n/Translator.h"
#include "keys/FunctionCatalogue.h"
#include "keys/KeyTables.h"
#include "keys/ModifierMask.h"

namespace t3orb::keys {

namespace {

QString keyboardLabel(int modifiers, int usage) {
    QStringList parts = modifierNames(static_cast<ModifierMask>(modifiers & 0xFF));
    const QStringView keyName = keyNameOfUsage(usage);
    parts.append(keyName.isEmpty() ? QStringLiteral("0x") + QString::number(usage, 16).toUpper()
                                   : keyName.toString());
    return parts.join(u'+');
}

} // namespace

QString assignmentLabel(int type, int code1, int code2, int code3, Translator &translator) {
    const QList<FunctionEntry> entries = flatFunctionList();
    for (const FunctionEntry &entry : entries) {
        if (entry.type == type && entry.code1 == code1 && entry.code2 == code2 &&
            entry.code3 == code3)
            return entry.name;
    }
    if (type == assignment::keyboard)
        return keyboardLabel(code1, code2);
    // code1 counts macros from 0, so 2 is shown as 3.
    if (type == assignment::macro)
        return translator.t(QStringLiteral("macro")) + QString::number(code1 + 1);
    return {};
}

} // namespace t3orb::keys
