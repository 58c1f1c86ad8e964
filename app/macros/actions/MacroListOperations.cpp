#include "MacroListOperations.h"

#include "context/DeviceContext.h"
#include "keys/actions/AssignButton.h"

#include "keys/KeyTables.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroMemory.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/MacrosLogging.h"
#include "profiles/ProfileStore.h"
#include "protocol/DeviceLayout.h"

#include <exception>
#include <optional>

namespace t3orb {

namespace {

// The mouse's writes of a changed list, in the order the mouse needs them: the table the
// bindings point into first. Without a mouse there is nothing to write.
QCoro::Task<bool> writeMacrosThenKeys(std::shared_ptr<MouseProtocol> mouse, MacroList macros,
                                      MouseKeyList keys) {
    if (!mouse)
        co_return true;
    bool ok = true;
    try {
        co_await mouse->setMacro(std::move(macros), &keys::macroUsageOfCode);
    } catch (const std::exception &error) {
        qCWarning(lcMacros) << "setMacro failed" << error.what();
        ok = false;
    }
    try {
        co_await mouse->setMouseKeys(std::move(keys));
    } catch (const std::exception &error) {
        qCWarning(lcMacros) << "setMouseKeys failed" << error.what();
        ok = false;
    }
    co_return ok;
}

DefaultAssignments defaultAssignments(DeviceContext &context) {
    if (const auto &defaults = context.mouseConfig())
        return DefaultAssignments::from(*defaults, context.translator());
    if (const std::optional<DefaultsRecord> loaded = loadDefaultConfig(context.deviceId()))
        return DefaultAssignments::from(*loaded, context.translator());
    return DefaultAssignments{{}, [&context](const QString &key) { return context.t(key); }};
}

} // namespace

QCoro::Task<bool> storeKeysAndWriteMacros(DeviceContext &context, MacroList macros,
                                          MouseKeyList keys) {
    // The writes start first and hand the macro table's first frame over at once; the profile
    // follows in the same turn, so the mouse never waits for the disk.
    QCoro::Task<bool> writes =
        writeMacrosThenKeys(context.connectedMouse(), std::move(macros), keys);
    context.setMouseKeys(keys);
    context.profile().updateMouseKeys(context.profileIndex(), keys);
    return writes;
}

// The context is used only until the first suspension; the write then holds the mouse.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<MacroBindResult> bindMacroToSelected(DeviceContext &context, int position) {
    MacroList macros = context.macro().macroList();
    if (position < 0 || position >= macros.size() || isFireKeyMacro(macros[position]))
        co_return MacroBindResult::NoSuchMacro;
    const int selected = context.selKeyIndex();
    if (selected == 0)
        co_return MacroBindResult::LeftButtonRefused;
    if (!macroMemoryUse(macros).fits) {
        qCWarning(lcMacros) << "macro not bound: the list does not fit the mouse's macro memory";
        co_return MacroBindResult::DoesNotFit;
    }
    for (qsizetype i = 0; i < macros.size(); ++i)
        macros[i].active = i == position;
    if (selected < 0 || selected >= context.mouseKeys().size()) {
        context.macro().setMacroList(macros);
        co_return MacroBindResult::MarkedOnly;
    }
    const Macro &macro = macros[position];
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    Assignment binding{macro.name, assignment::macro, position, macro.cycle.value_or(1),
                       macro.type};
    QCoro::Task<bool> write = assignButton(context, selected, std::move(binding));
    // Which macro is marked is the computer's alone: saved once the button table has left.
    context.macro().setMacroList(macros);
    const bool written = co_await std::move(write);
    co_return written ? MacroBindResult::Bound : MacroBindResult::WriteFailed;
}

// The context is used only until the first suspension; the write then holds the mouse.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> deleteMacros(DeviceContext &context, QList<int> positions) {
    MacroStore &store = context.macro();
    const MacroList before = store.macroList();
    const QList<int> valid = positionsWithin(positions, before.size());
    if (valid.isEmpty())
        co_return 0;
    const MacroList after = store.deleteMacros(valid);
    if (after.size() == before.size())
        co_return 0; // the local store refused the change; nothing else moves
    const MouseKeyList keys =
        remapBindings(context.mouseKeys(), before, after,
                      macrochange::Deleted{valid, defaultAssignments(context)});
    co_await storeKeysAndWriteMacros(context, after, keys);
    co_return int(valid.size());
}

// The context is used only until the first suspension; the write then holds the mouse.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<MacroImportOutcome> importMacros(DeviceContext &context, QByteArray bytes,
                                             QString fileName) {
    const MacroList before = context.macro().macroList();
    MacroImportOutcome outcome = importMacroFile(context.macro(), bytes, fileName);
    if (outcome.status != MacroImportOutcome::Status::Imported)
        co_return outcome;
    const MouseKeyList keys =
        remapBindings(context.mouseKeys(), before, outcome.macros, macrochange::AppendedByImport{});
    co_await storeKeysAndWriteMacros(context, outcome.macros, keys);
    co_return outcome;
}

} // namespace t3orb
