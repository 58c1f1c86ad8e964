/*
 * Holds one device's macro list in memory and writes it whole to the local store. Changes pass a
 * complete new list to replaceAndPersist(), which saves it, then takes it over, then signals, so
 * memory doesn't run ahead of the store. initMacro() has to come before any change, because the
 * storage key is made from the device id it sets.
 */
#include "MacroStore.h"

#include "MacroJson.h"
#include "MacroRules.h"
#include "MacrosLogging.h"
#include "store/LocalStore.h"

#include <algorithm>

namespace t3orb {

MacroStore::MacroStore(LocalStore &localStore, QObject *parent)
    : QObject(parent), m_localStore(localStore) {}

QString MacroStore::storageKey(const QString &deviceId) {
    return QStringLiteral("macro_") + deviceId;
}

bool MacroStore::setMacroList(const MacroList &macros) {
    return replaceAndPersist(macros);
}

bool MacroStore::setMacroList(const std::function<MacroList(const MacroList &)> &change) {
    return replaceAndPersist(change(m_macros));
}

MacroList MacroStore::initMacro(const QString &deviceId) {
    // Set before loading, since keepUnreadable() builds its key from m_deviceId.
    m_deviceId = deviceId;
    m_macros.clear();
    if (const auto stored = m_localStore.value(storageKey(deviceId))) {
        // Marks added here live in memory only and reach the store with the next saved change.
        if (auto macros = macroListFromText(*stored))
            m_macros = markFireKeyMacros(std::move(*macros));
        else
            keepUnreadable(*stored);
    }
    emit macroListChanged(m_macros);
    return m_macros;
}

MacroList MacroStore::changeMacro(int index, const Macro &macro) {
    if (index < 0 || index >= m_macros.size()) {
        qCWarning(lcMacros) << "no macro at position" << index << "to change";
        return m_macros;
    }
    MacroList macros = m_macros;
    macros[index] = macro;
    // A failed save shows only in the returned list, which is then still the old one.
    replaceAndPersist(std::move(macros));
    return m_macros;
}

bool MacroStore::checkName(const QString &name, const std::optional<QString> &ownName) const {
    // Lets a macro keep its own name in a rename, even when another macro shares it.
    if (ownName && name == *ownName)
        return false;
    return std::any_of(m_macros.begin(), m_macros.end(),
                       [&](const Macro &macro) { return macro.name == name; });
}

MacroList MacroStore::deleteMacro(int index) {
    return deleteMacros({index});
}

MacroList MacroStore::deleteMacros(const QList<int> &indices) {
    const QList<int> positions = positionsWithin(indices, m_macros.size());
    // With no valid position left, nothing is written or signalled.
    if (positions.isEmpty())
        return m_macros;
    MacroList macros = m_macros;
    // Runs from the back because each removal shifts the items after it: for {1, 3}, taking 1
    // first would leave the other wanted item at 2. This relies on the ascending, duplicate-free
    // order that positionsWithin() gives.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        macros.removeAt(*it);
    replaceAndPersist(std::move(macros));
    return m_macros;
}

bool MacroStore::replaceAndPersist(MacroList macros) {
    // Saved first: a list the store could not keep would be lost at the next connect while
    // the screens and the mouse went on with it.
    const QString key = storageKey(m_deviceId);
    if (!m_localStore.setValue(key, macroListToText(macros))) {
        qCWarning(lcMacros) << "macro list of device" << m_deviceId
                            << "not saved and left as it was: the local store could not write"
                            << key;
        return false;
    }
    m_macros = std::move(macros);
    emit macroListChanged(m_macros);
    return true;
}

void MacroStore::keepUnreadable(const QString &text) {
    const QString key = m_localStore.keepUnreadable(storageKey(m_deviceId), text);
    qCWarning(lcMacros).noquote() << "stored macro list of device" << m_deviceId
                                  << "cannot be read; starting with an empty list, the text is "
                                     "kept under"
                                  << key;
}

} // namespace t3orb
