#include "RapidFireOperation.h"

#include "context/DeviceContext.h"

#include "keys/KeyTables.h"
#include "macros/MacroMemory.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/MacrosLogging.h"
#include "profiles/ProfileStore.h"
#include "store/LocalStore.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace t3orb::rapidfire {

// The context is used only until the first suspension; then the mouse and the store.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<SaveResult> save(DeviceContext &context, Settings settings) {
    const int selected = context.selKeyIndex();
    if (selected < 0 || selected >= context.mouseKeys().size())
        co_return SaveResult::NoButtonSelected;
    if (selected == 0)
        co_return SaveResult::LeftButton;
    LocalStore &store = context.localStore();
    try {
        const Macro fireKey =
            buildMacro(context.t(QStringLiteral("fireKey")), settings.interval, settings.count);
        const MacroList old = context.macro().macroList();
        ReplacedFireKey replaced = replaceFireKeyMacros(old, fireKey);
        if (replaced.fireKeyPosition < 0) {
            if (replaced.macros.size() >= MacroSlots)
                co_return SaveResult::ListFull;
            replaced.fireKeyPosition = int(replaced.macros.size());
            replaced.macros.append(fireKey);
        }
        // As every change of the list: what the mouse cannot hold is not taken at all.
        if (!macroMemoryUse(replaced.macros).fits) {
            qCWarning(lcMacros) << "配置火力键失败:"
                                << "the list would not fit the mouse's macro memory";
            co_return SaveResult::DoesNotFit;
        }
        if (!context.macro().setMacroList(replaced.macros))
            throw std::runtime_error("the macro list could not be stored");

        MouseKeyList keys = context.mouseKeys();
        for (MouseKey &key : keys) {
            if (key.index == selected) {
                key.type = assignment::macro;
                key.code1 = replaced.fireKeyPosition;
                key.code2 = 0;
                key.code3 = fireKey.type;
                key.keyName = fireKey.name;
            } else if (key.type == assignment::macro && replaced.newPosition.contains(key.code1)) {
                key.code1 = replaced.newPosition.value(key.code1);
                const Macro &macro = replaced.macros[key.code1];
                key.code3 = macro.type;
                key.keyName = macro.name;
            }
        }
        const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
        // The macro table leaves before the profile is written to disk, in the same turn.
        std::optional<QCoro::Task<void>> macrosWrite;
        if (mouse)
            macrosWrite.emplace(mouse->setMacro(replaced.macros, &keys::macroUsageOfCode));
        context.setMouseKeys(keys);
        context.profile().updateMouseKeys(context.profileIndex(), keys);
        // Only the mouse, held here, is used once the writes wait; the context may go meanwhile.
        if (mouse) {
            co_await std::move(*macrosWrite);
            co_await mouse->setMouseKeys(keys);
        }
    } catch (const std::exception &error) {
        qCWarning(lcMacros) << "配置火力键失败:" << error.what();
        co_return SaveResult::Failed;
    }
    // The program's local store outlives every device context.
    if (!store.setValue(DelayKey, QString::number(settings.interval)) ||
        !store.setValue(TimesKey, QString::number(settings.count)))
        qCWarning(lcMacros) << "保存火力键参数失败:"
                            << "the local store did not take them";
    co_return SaveResult::Saved;
}

} // namespace t3orb::rapidfire
