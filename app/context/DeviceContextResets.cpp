/*
 * Puts one button, all buttons or the whole configuration back to the defaults recorded for the
 * current device, and gives rapid-fire macros their translated name. The resets are coroutines
 * that change the local macro store and the profile before they wait for the mouse, so they also
 * work with a null mouse. The context may be destroyed during a wait, so its members are used
 * again only after the QPointer guard is checked. resetAllMouseKeys and restoreFactorySettings
 * both clear the rapid-fire data through forgetRapidFire and finish in restoreDefaultKeys.
 */
#include "DeviceContext.h"

#include "ContextLogging.h"

#include "keys/KeyTables.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "protocol/DeviceLayout.h"
#include "store/LocalStore.h"

#include <QPointer>

#include <nlohmann/json.hpp>

// Putting buttons and settings back to the layout's defaults, and the rapid-fire macro's name.
namespace t3orb {

namespace {

const QString FireKeyDelayKey = QStringLiteral("fireKey_delayTime");
const QString FireKeyTimesKey = QStringLiteral("fireKey_times");

} // namespace

namespace {

// Drops every rapid-fire macro; true when there was one.
bool removeFireKeyMacros(MacroStore &store) {
    // The positions are gathered first and deleted in one call, since deleting one at a time would
    // shift those still to come.
    QList<int> positions;
    const MacroList macros = store.macroList();
    for (qsizetype i = 0; i < macros.size(); ++i) {
        if (isFireKeyMacro(macros[i]))
            positions.append(int(i));
    }
    if (positions.isEmpty())
        return false;
    store.deleteMacros(positions);
    return true;
}

} // namespace

QCoro::Task<void> DeviceContext::resetSingleKey(std::shared_ptr<MouseProtocol> mouse, int n) {
    QPointer<DeviceContext> self(this);
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(m_deviceId);
    if (!defaults || n < 0 || n >= m_mouseKeys.size() || n >= defaults->keys.size())
        co_return;
    MouseKeyList keys = m_mouseKeys;
    // Copied before the overwrite: the old code1 is what still leads to the macro the button was
    // bound to.
    const MouseKey current = keys[n];
    const MouseKey &fallback = defaults->keys[n];
    keys[n].keyName = fallback.keyName;
    keys[n].type = fallback.type;
    keys[n].code1 = fallback.code1;
    keys[n].code2 = fallback.code2;
    keys[n].code3 = fallback.code3;

    bool macroDeleted = false;
    const MacroList macros = m_macro->macroList();
    if (isBoundToFireKeyMacro(current, macros)) {
        const Macro *fireKeyMacro = boundMacro(current, macros);
        // Both pointers lead into the same local list, so comparing addresses asks whether another
        // button is bound to this very macro; if so, the macro stays.
        const bool sharedWithAnother =
            // A lambda inside a coroutine, which the check takes for the coroutine.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            std::any_of(keys.begin(), keys.end(), [&](const MouseKey &k) {
                return k.index != current.index && boundMacro(k, macros) == fireKeyMacro;
            });
        if (!sharedWithAnother) {
            // Deleting a macro moves the later ones up: with position 1 gone, a button holding
            // code1 3 would mean the macro now at 2. remapBindings therefore gets the lists from
            // before and after.
            const MacroList remaining = m_macro->deleteMacro(current.code1);
            keys = remapBindings(
                keys, macros, remaining,
                macrochange::Deleted{{current.code1},
                                     DefaultAssignments::from(*defaults, m_translator)});
            macroDeleted = true;
        }
    }
    storeKeysInProfile(keys);
    if (!mouse)
        co_return;
    // The mouse needs a new macro list only if one was deleted, and gets it before the buttons
    // that refer to its positions.
    if (macroDeleted) {
        co_await mouse->setMacro(m_macro->macroList(), &keys::macroUsageOfCode);
        if (!self)
            co_return;
    }
    co_await mouse->setMouseKeys(keys);
}

QCoro::Task<void> DeviceContext::restoreDefaultKeys(std::shared_ptr<MouseProtocol> mouse,
                                                    MouseKeyList keys, bool fireKeyRemoved) {
    QPointer<DeviceContext> self(this);
    storeKeysInProfile(keys);
    if (!mouse)
        co_return;
    co_await mouse->resetAllMouseKeys(keys);
    if (!self)
        co_return;
    if (fireKeyRemoved)
        co_await mouse->setMacro(m_macro->macroList(), &keys::macroUsageOfCode);
}

bool DeviceContext::forgetRapidFire() {
    const bool removed = removeFireKeyMacros(*m_macro);
    // Both stored numbers go even when no macro was found; the result speaks only of the macro, so
    // callers know whether the mouse needs a new list.
    m_store.remove(FireKeyDelayKey);
    m_store.remove(FireKeyTimesKey);
    return removed;
}

QCoro::Task<void> DeviceContext::resetAllMouseKeys(std::shared_ptr<MouseProtocol> mouse) {
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(m_deviceId);
    if (!defaults)
        co_return;
    const bool fireKeyRemoved = forgetRapidFire();
    qCInfo(lcContext) << "resetAllMouseKeys" << defaults->keys.size() << "default keys";
    co_await restoreDefaultKeys(std::move(mouse), defaults->keys, fireKeyRemoved);
}

QCoro::Task<void> DeviceContext::restoreFactorySettings(std::shared_ptr<MouseProtocol> mouse) {
    QPointer<DeviceContext> self(this);
    // Loaded before anything is removed, so without a defaults record the macros and settings stay
    // as they are.
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(m_deviceId);
    if (!defaults)
        co_return;
    const bool fireKeyRemoved = forgetRapidFire();
    qCInfo(lcContext).noquote() << "config" << QString::fromStdString(defaults->config.dump());
    applyDefaults(*defaults);

    const MouseConfig config = MouseConfig::fromJson(defaults->config);
    storeConfigInProfile(config);
    setDpiSyncData(true); // after the record: a screen that re-reads must find the new one
    if (mouse) {
        co_await mouse->setMouseConfigData(config);
        if (!self)
            co_return;
        co_await mouse->setLightMode(config.lighting_effect);
        if (!self)
            co_return;
    }
    // Without a mouse nothing has been awaited yet, so the context still exists here; with one,
    // the checks above cover it.
    co_await restoreDefaultKeys(std::move(mouse), defaults->keys, fireKeyRemoved);
}

bool DeviceContext::nameFireKeyMacros() {
    MacroList macros = m_macro->macroList();
    if (!std::any_of(macros.begin(), macros.end(), isFireKeyMacro))
        return false;
    const QString name = t(QStringLiteral("fireKey"));
    for (Macro &macro : macros) {
        if (isFireKeyMacro(macro))
            macro.name = name;
    }
    m_macro->setMacroList(macros);
    return true;
}

void DeviceContext::renameFireKeyMacros() {
    if (!nameFireKeyMacros())
        return;
    // Read again to get the list with the new names; buttons carry their own copy of the name,
    // which must follow.
    const MacroList macros = m_macro->macroList();
    const QString name = t(QStringLiteral("fireKey"));
    MouseKeyList keys = m_mouseKeys;
    for (MouseKey &key : keys) {
        if (isBoundToFireKeyMacro(key, macros))
            key.keyName = name;
    }
    storeKeysInProfile(keys);
    if (m_connectedMouse) {
        // Both started without waiting: the button frame may fall between two macro frames.
        m_connectedMouse->setMacro(macros, &keys::macroUsageOfCode);
        m_connectedMouse->setMouseKeys(keys);
    }
}

} // namespace t3orb
