/*
 * Adds the macros of a chosen file to a list and decides whether the result may be kept.
 * importMacroFile passes the store's list to readMacroImport, which gets the records from
 * readMacroCandidates, has importMacroRecords append them to a copy and then measures the memory
 * of the whole list. The store is written as the last step and only for the status Imported, so a
 * refusal leaves it as it was. An invalid record is skipped by itself, but a macro or a list that
 * outgrows the memory refuses the whole file.
 */
#include "MacroImport.h"

#include "MacroFileReader.h"
#include "MacroJson.h"
#include "MacroRules.h"
#include "MacroStore.h"
#include "MacrosLogging.h"
#include "protocol/MacroImage.h"

#include <algorithm>

namespace t3orb {

namespace {

bool nameTaken(const MacroList &macros, const QString &name) {
    return std::any_of(macros.begin(), macros.end(),
                       [&](const Macro &macro) { return macro.name == name; });
}

// Called with the list as it grows, so macros of the same file are kept apart too: with "Jump" in
// the list, two more become "Jump (1)" and "Jump (2)".
QString freeName(const MacroList &macros, const QString &recordName) {
    const QString trimmed = recordName.trimmed();
    const QString base = trimmed.isEmpty() ? QStringLiteral("macro") : trimmed;
    QString name = base;
    for (int n = 1; nameTaken(macros, name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

// The list stays empty here, so a caller must not take `macros` from an outcome other than
// Imported.
MacroImportOutcome nothingTaken(MacroImportOutcome::Status status) {
    MacroImportOutcome outcome;
    outcome.status = status;
    return outcome;
}

std::optional<Macro> validRecord(const nlohmann::ordered_json &record) {
    auto macro = macroFromJson(record);
    // One action that fails the check rejects its whole record. Since this happens before any
    // action is taken, splitMove is handed nothing that did not pass.
    if (!macro || !std::all_of(macro->actions.begin(), macro->actions.end(), isSplittableMove))
        return std::nullopt;
    return macro;
}

} // namespace

MacroImportResult importMacroRecords(const MacroList &current,
                                     const std::vector<nlohmann::ordered_json> &records,
                                     const std::function<QString()> &newId) {
    MacroImportResult result{current, 0, false};
    for (const nlohmann::ordered_json &record : records) {
        auto macro = validRecord(record);
        if (!macro) {
            qCInfo(lcMacros) << "skipped an invalid macro record in an import";
            continue;
        }
        // Tested after the record proved valid, so invalid records behind a full list do not set
        // limitReached. Macros already appended stay in the result.
        if (userMacroCount(result.macros) >= MACRO_LIMIT) {
            result.limitReached = true;
            break;
        }
        Macro imported;
        imported.name = freeName(result.macros, macro->name);
        imported.type = macro->type;
        // Counted as the actions are taken, so that a small file of long moves is stopped
        // within one move (at most 2047 actions) of the limit instead of growing to millions.
        macroimage::EventList events;
        for (const MacroAction &action : macro->actions) {
            // An action that is no move counts as a single step. An empty newId is not passed on;
            // splitMove then uses its own default.
            const QList<MacroAction> taken = action.type != MacroAction::Move
                                                 ? QList<MacroAction>{action}
                                             : newId ? splitMove(action, newId)
                                                     : splitMove(action);
            for (const MacroAction &step : taken)
                events.add(step);
            // Tested after each action and before its steps are appended, so the oversized part is
            // not added to the macro.
            if (events.size() > macroimage::MaxEvents) {
                qCWarning(lcMacros).noquote()
                    << "macro file refused: its macro" << macro->name << "needs more than"
                    << macroimage::MaxEvents << "events, all the mouse's macro memory holds";
                // Returns `current` and not `result`, which drops the macros appended earlier in
                // this run as well.
                return {current, 0, false, true};
            }
            imported.actions.append(taken);
        }
        imported.active = false;
        result.macros.append(std::move(imported));
        ++result.importedCount;
    }
    return result;
}

MacroImportOutcome readMacroImport(const MacroList &current, const QByteArray &bytes,
                                   const QString &fileName) {
    using Status = MacroImportOutcome::Status;
    const MacroCandidates candidates = readMacroCandidates(bytes, fileName);
    if (candidates.kind == MacroCandidates::Kind::NotAMacroFile)
        return nothingTaken(Status::NotAMacroFile);
    if (candidates.kind == MacroCandidates::Kind::TooLarge)
        return nothingTaken(Status::TooLarge);
    // A file that was read but held no records is reported like one that could not be parsed.
    if (candidates.kind != MacroCandidates::Kind::Read || candidates.records.empty())
        return nothingTaken(Status::ParsingFailure);
    MacroImportResult result = importMacroRecords(current, candidates.records);
    if (result.exceedsMemory)
        return nothingTaken(Status::DoesNotFit);
    // Either no record was valid or the list was already full; limitReached is passed on so that
    // the caller can tell the two apart.
    if (result.importedCount == 0)
        return {Status::ParsingFailure, {}, 0, result.limitReached, std::nullopt};
    // The mouse takes its macro table whole or not at all: a list it cannot hold would leave
    // the bindings to the new macros pointing at slots it does not have.
    const MacroMemoryUse memory = macroMemoryUse(result.macros);
    if (!memory.fits) {
        qCWarning(lcMacros).noquote()
            << "macro file refused: with its macros the list would take" << memory.usedBytes << "of"
            << memory.capacityBytes << "bytes of macro memory";
        MacroImportOutcome refused = nothingTaken(Status::DoesNotFit);
        // Tells the caller how much the list would have taken; the refusal for a single macro
        // above has no such figure.
        refused.memory = memory;
        return refused;
    }
    return {Status::Imported, std::move(result.macros), result.importedCount, result.limitReached,
            std::nullopt};
}

MacroImportOutcome importMacroFile(MacroStore &store, const QByteArray &bytes,
                                   const QString &fileName) {
    // Works on a copy of the store's list, so nothing has to be undone when the import is refused.
    MacroImportOutcome outcome = readMacroImport(store.macroList(), bytes, fileName);
    if (outcome.status == MacroImportOutcome::Status::Imported)
        store.setMacroList(outcome.macros);
    return outcome;
}

} // namespace t3orb
