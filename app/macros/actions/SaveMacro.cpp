#include "SaveMacro.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include "keys/KeyTables.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroEditRules.h"
#include "macros/MacroStore.h"
#include "profiles/ProfileStore.h"

#include <exception>

namespace t3orb {

namespace {

MacroList withMacro(MacroList macros, const Macro &macro, std::optional<int> replacing) {
    if (replacing)
        macros[*replacing] = macro;
    else
        macros.append(macro);
    return macros;
}

void takeKeys(DeviceContext &context, const MouseKeyList &keys) {
    context.setMouseKeys(keys);
    context.profile().updateMouseKeys(context.profileIndex(), keys);
}

// The two writes of a new macro, each on its own: a macro table the mouse refuses does not keep
// the key table back. They hold the protocol object alone.
QCoro::Task<void> writeMacros(std::shared_ptr<MouseProtocol> mouse, MacroList macros) {
    co_await mouse->setMacro(std::move(macros), &keys::macroUsageOfCode);
}

QCoro::Task<void> writeKeys(std::shared_ptr<MouseProtocol> mouse, MouseKeyList keys) {
    co_await mouse->setMouseKeys(std::move(keys));
}

} // namespace

MacroSaveCheck checkMacroSave(const MacroList &macros, const Macro &macro,
                              std::optional<int> replacing) {
    MacroSaveCheck check;
    if (replacing && (*replacing < 0 || *replacing >= macros.size())) {
        check.problem = MacroSaveProblem::NotFound;
        return check;
    }
    if (macroNameTaken(macros, macro.name, replacing)) {
        check.problem = MacroSaveProblem::NameTaken;
        return check;
    }
    check.memory = macroMemoryUse(withMacro(macros, macro, replacing));
    if (!check.memory.fits)
        check.problem = MacroSaveProblem::MemoryFull;
    return check;
}

MacroSaveOutcome saveNewMacro(DeviceContext &context, Macro macro, std::optional<int> appended) {
    MacroStore &store = context.macro();
    const MacroList before = store.macroList();
    macro.name = macroNameToSave(macro.name);
    const MacroSaveCheck check = checkMacroSave(before, macro, appended);
    if (check.problem != MacroSaveProblem::None) {
        qCInfo(lcContext) << "macro not saved:" << int(check.problem);
        return {check.problem, -1, check.memory};
    }
    MacroList after = before;
    for (Macro &other : after)
        other.active = false;
    macro.active = true;
    after = withMacro(after, macro, appended);
    if (!store.setMacroList(after))
        return {MacroSaveProblem::NotFound, -1, check.memory};
    const int position = appended ? *appended : int(after.size() - 1);

    const MouseKeyList keys =
        remapBindings(context.mouseKeys(), before, after, macrochange::AppendedByCreator{});
    if (const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse()) {
        // The macro table leaves first: the key table may name the new position.
        context.work().start(writeMacros(mouse, after), lcContext(), "setMacro");
        context.work().start(writeKeys(mouse, keys), lcContext(), "setMouseKeys");
    }
    takeKeys(context, keys);
    return {MacroSaveProblem::None, position, check.memory};
}

// The context is used only until the first suspension; the writes then hold the mouse.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<MacroReplaceOutcome> replaceMacro(DeviceContext &context, int position, Macro macro) {
    MacroStore &store = context.macro();
    const MacroList before = store.macroList();
    macro.name = macroNameToSave(macro.name);
    const MacroSaveCheck check = checkMacroSave(before, macro, position);
    if (check.problem != MacroSaveProblem::None) {
        qCInfo(lcContext) << "macro not saved:" << int(check.problem);
        co_return MacroReplaceOutcome{check.problem, false, check.memory};
    }
    // The list itself is saved before anything else (see MacroStore); the button table of the
    // profile waits until the macro table has left for the mouse.
    const MacroList after = store.changeMacro(position, macro);
    const MouseKeyList keys =
        remapBindings(context.mouseKeys(), before, after, macrochange::Edited{position});
    MacroReplaceOutcome outcome;
    outcome.memory = check.memory;
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    if (!mouse) {
        takeKeys(context, keys);
        co_return outcome;
    }
    QCoro::Task<void> macrosWrite = mouse->setMacro(after, &keys::macroUsageOfCode);
    takeKeys(context, keys);
    try {
        co_await std::move(macrosWrite);
    } catch (const std::exception &error) {
        qCWarning(lcContext) << "setMacro failed:" << error.what();
        outcome.written = false;
    }
    try {
        co_await mouse->setMouseKeys(keys);
    } catch (const std::exception &error) {
        qCWarning(lcContext) << "setMouseKeys failed:" << error.what();
        outcome.written = false;
    }
    co_return outcome;
}

} // namespace t3orb
