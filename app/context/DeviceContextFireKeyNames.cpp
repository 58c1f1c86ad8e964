#include "DeviceContext.h"

#include "ContextLogging.h"

#include "i18n/Translator.h"
#include "keys/KeyTables.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"

#include <algorithm>

// The rapid-fire macro's name follows the language.
namespace t3orb {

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
    MacroList macros = m_macro->macroList();
    if (!std::any_of(macros.begin(), macros.end(), isFireKeyMacro))
        return;
    const QString name = t(QStringLiteral("fireKey"));
    for (Macro &macro : macros) {
        if (isFireKeyMacro(macro))
            macro.name = name;
    }
    MouseKeyList keys = m_mouseKeys;
    for (MouseKey &key : keys) {
        if (isBoundToFireKeyMacro(key, macros))
            key.keyName = name;
    }
    if (m_connectedMouse) {
        // Both started without waiting, before anything is written to disk: the button frame may
        // fall between two macro frames. Each holds the protocol object, which the context may
        // let go of meanwhile.
        work().start(
            [](std::shared_ptr<MouseProtocol> mouse, MacroList macros) -> QCoro::Task<void> {
                co_await mouse->setMacro(std::move(macros), &keys::macroUsageOfCode);
            }(m_connectedMouse, macros),
            lcContext(), "setMacro");
        work().start(
            [](std::shared_ptr<MouseProtocol> mouse, MouseKeyList keys) -> QCoro::Task<void> {
                co_await mouse->setMouseKeys(std::move(keys));
            }(m_connectedMouse, keys),
            lcContext(), "setMouseKeys");
    }
    m_macro->setMacroList(macros);
    storeKeysInProfile(keys);
}

} // namespace t3orb
