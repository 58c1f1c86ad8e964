#pragma once

#include "protocol/Macro.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace t3orb {

class LocalStore;

// The macro list of the current device, kept in the local store under "macro_" + device id and
// written there with every change. Callers get copies; nothing they do reaches the store
// without one of the operations below.
class MacroStore : public QObject {
    Q_OBJECT
public:
    explicit MacroStore(LocalStore &localStore, QObject *parent = nullptr);

    MacroList macroList() const { return m_macros; }
    QString deviceId() const { return m_deviceId; }

    // Every change below is saved before it is taken: when the local store cannot write, the
    // list stays as it was (false here, logged) and no change is signalled.
    bool setMacroList(const MacroList &macros);
    bool setMacroList(const std::function<MacroList(const MacroList &)> &change);

    // Makes `deviceId` the store's device and loads its stored list. A stored text that cannot be
    // read gives an empty list; the text is kept under storageKey(deviceId) + "_unreadable" and
    // the original key stays as it is until the list is changed.
    MacroList initMacro(const QString &deviceId);

    // The new list; an index outside the list changes nothing.
    MacroList changeMacro(int index, const Macro &macro);
    // True when `name` is not `ownName` and a macro already has exactly this name; without
    // `ownName` any macro of that name counts.
    bool checkName(const QString &name, const std::optional<QString> &ownName = {}) const;
    MacroList deleteMacro(int index);
    // Positions outside the list are ignored.
    MacroList deleteMacros(const QList<int> &indices);

    static QString storageKey(const QString &deviceId);

signals:
    void macroListChanged(const t3orb::MacroList &macros);

private:
    bool replaceAndPersist(MacroList macros);
    void keepUnreadable(const QString &text);

    LocalStore &m_localStore;
    QString m_deviceId;
    MacroList m_macros;
};

} // namespace t3orb
