#include "ResetKeys.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include "keys/KeyTables.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/RapidFireRules.h"
#include "protocol/DeviceLayout.h"

#include <QPointer>

#include <algorithm>

namespace t3orb {

// The context is used after a wait only once `self` says it is still there.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<void> resetSingleKey(DeviceContext &context, std::shared_ptr<MouseProtocol> mouse,
                                 int n) {
    QPointer<DeviceContext> self(&context);
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(context.deviceId());
    MouseKeyList keys = context.mouseKeys();
    if (!defaults || n < 0 || n >= keys.size() || n >= defaults->keys.size())
        co_return;
    const MouseKey current = keys[n];
    const MouseKey &fallback = defaults->keys[n];
    keys[n].keyName = fallback.keyName;
    keys[n].type = fallback.type;
    keys[n].code1 = fallback.code1;
    keys[n].code2 = fallback.code2;
    keys[n].code3 = fallback.code3;

    bool macroDeleted = false;
    MacroStore &store = context.macro();
    const MacroList macros = store.macroList();
    if (isBoundToFireKeyMacro(current, macros)) {
        const Macro *fireKeyMacro = boundMacro(current, macros);
        const bool sharedWithAnother =
            // A lambda inside a coroutine, which the check takes for the coroutine.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            std::any_of(keys.begin(), keys.end(), [&](const MouseKey &k) {
                return k.index != current.index && boundMacro(k, macros) == fireKeyMacro;
            });
        if (!sharedWithAnother) {
            const MacroList remaining = store.deleteMacro(current.code1);
            keys = remapBindings(
                keys, macros, remaining,
                macrochange::Deleted{{current.code1},
                                     DefaultAssignments::from(*defaults, context.translator())});
            macroDeleted = true;
        }
    }
    if (!mouse) {
        context.storeKeysInProfile(keys);
        co_return;
    }
    // The first table leaves before the profile is written to disk, in the same turn.
    if (macroDeleted) {
        QCoro::Task<void> macrosWrite = mouse->setMacro(store.macroList(), &keys::macroUsageOfCode);
        context.storeKeysInProfile(keys);
        co_await std::move(macrosWrite);
        if (!self)
            co_return;
        co_await mouse->setMouseKeys(keys);
        co_return;
    }
    QCoro::Task<void> keysWrite = mouse->setMouseKeys(keys);
    context.storeKeysInProfile(keys);
    co_await std::move(keysWrite);
}

// The context is used after a wait only once `self` says it is still there.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<void> restoreDefaultKeys(DeviceContext &context, std::shared_ptr<MouseProtocol> mouse,
                                     MouseKeyList keys, bool fireKeyRemoved) {
    QPointer<DeviceContext> self(&context);
    if (!mouse) {
        context.storeKeysInProfile(keys);
        co_return;
    }
    // The table leaves before the profile is written to disk, in the same turn.
    QCoro::Task<void> reset = mouse->resetAllMouseKeys(keys);
    context.storeKeysInProfile(keys);
    co_await std::move(reset);
    if (!self)
        co_return;
    if (fireKeyRemoved)
        co_await mouse->setMacro(context.macro().macroList(), &keys::macroUsageOfCode);
}

// Uses the context before its wait, then hands it to restoreDefaultKeys, which checks it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<void> resetAllMouseKeys(DeviceContext &context, std::shared_ptr<MouseProtocol> mouse) {
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(context.deviceId());
    if (!defaults)
        co_return;
    const MacroList macros = context.macro().macroList();
    const bool fireKeyRemoved = std::any_of(macros.begin(), macros.end(), isFireKeyMacro);
    qCInfo(lcContext) << "resetAllMouseKeys" << defaults->keys.size() << "default keys";
    // Started first: the default table leaves before anything is written to disk. The macro
    // table follows only once the key table is answered, by when the rapid-fire macro is gone.
    QCoro::Task<void> restore =
        restoreDefaultKeys(context, std::move(mouse), defaults->keys, fireKeyRemoved);
    rapidfire::forget(context.macro(), context.localStore());
    co_await std::move(restore);
}

} // namespace t3orb
