/*
 * Carries out the macro command and the two bindings it shares with the button command, a macro or
 * the rapid-fire key on a button. Words become store positions through findMacro, the models or
 * operations behind the window do the work, and their notices or result codes are turned into an
 * exit code and a message. Macros and buttons count from 1 in what is typed and printed, and from
 * 0 in the calls between functions. Rapid-fire macros are listed, but export by name, delete and
 * bind treat them as not found.
 */
#include "CliCommandSet.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "macros/MacroMemory.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/actions/MacroListOperations.h"
#include "macros/actions/MacroTabModel.h"
#include "macros/actions/RapidFireModel.h"
#include "macros/actions/RapidFireOperation.h"
#include "macros/actions/SaveMacro.h"

#include <QSaveFile>

namespace t3orb::cli {

// --- macro ---
namespace {

// The notices a model gives while a command runs; the last refusal ends the command.
template <typename Model> struct Notices {
    // The lambda holds a pointer to this object while the connection lasts as long as the model,
    // so keep the two side by side as locals and do not copy or move this one.
    explicit Notices(Model &model) {
        QObject::connect(&model, &Model::notice, &model, [this](const Notice &notice) {
            all.append(notice);
            if (notice.kind == Notice::Kind::Error || notice.kind == Notice::Kind::Warning)
                refusal = notice;
        });
    }
    // In the order given, so the last one is the outcome that import reports.
    QList<Notice> all;
    std::optional<Notice> refusal;
};

// The store position of the macro a command names: its exact name first, else its number in
// `macro list` (from 1).
std::optional<int> findMacro(const MacroList &macros, const QString &word) {
    // Names go before numbers, so a macro named "2" wins over the second in the list. Where two
    // share a name, the first is taken.
    for (qsizetype i = 0; i < macros.size(); ++i) {
        if (macros[i].name == word)
            return int(i);
    }
    const std::optional<int> number = parseNumber(word);
    // With three macros "3" gives position 2, while "0" and "4" give nothing, so a returned
    // position can index the list it was looked up in.
    if (number && *number >= 1 && *number <= macros.size())
        return *number - 1;
    return std::nullopt;
}

int writeFile(CliCommandContext &c, const std::optional<MacroFile> &file, const QString &path) {
    if (!file)
        return c.out.fail(BadUsage, QStringLiteral("there is nothing to export"));
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed export
    // leaves an existing file as it was. The || chain reaches commit only when the write went
    // through.
    QSaveFile saved(path);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(file->content) < 0 || !saved.commit())
        return c.out.fail(BadUsage,
                          QStringLiteral("cannot write %1: %2").arg(path, saved.errorString()));
    c.out.line(
        QStringLiteral("exported to %1 (the window would suggest %2)").arg(path, file->fileName));
    c.out.result()["file"] = path.toStdString();
    c.out.result()["suggestedName"] = file->fileName.toStdString();
    return Success;
}

void listMacros(CliCommandContext &c) {
    // Read afresh from the store, so that after an import or a delete the new state is printed,
    // not the list macroCommand took at its start.
    const MacroList macros = c.session.context().macro().macroList();
    for (qsizetype i = 0; i < macros.size(); ++i)
        c.out.line(
            QStringLiteral("%1  %2  (%3 actions, %4 bytes%5)")
                .arg(i + 1)
                .arg(macros[i].name)
                .arg(macros[i].actions.size())
                .arg(macroMemoryBytes(macros[i]))
                .arg(isFireKeyMacro(macros[i]) ? QStringLiteral(", rapid fire") : QString()));
    if (macros.isEmpty())
        c.out.line(QStringLiteral("no macros"));
    const MacroMemoryUse memory = macroMemoryUse(macros);
    c.out.line(QStringLiteral("macro memory: %1 of %2 bytes")
                   .arg(memory.usedBytes)
                   .arg(memory.capacityBytes));
    c.out.result()["macros"] = macrosJson(macros);
    c.out.result()["macroMemory"] = {{"usedBytes", memory.usedBytes},
                                     {"capacityBytes", memory.capacityBytes}};
}

} // namespace

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> macroCommand(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    MacroTabModel tab(context);
    Notices notices(tab);
    const QStringList &w = c.words;
    const QString action = w.value(1);
    // A copy from before any change: the positions found below index this list.
    const MacroList macros = context.macro().macroList();

    if (action == QLatin1String("list") && w.size() == 2) {
        listMacros(c);
        co_return Success;
    }
    if (action == QLatin1String("export") && w.size() == 4) {
        // Tested before the names, so a macro that is itself called "all" has to be exported by
        // its number.
        if (w[2] == QLatin1String("all"))
            co_return writeFile(c, tab.exportAll(), w[3]);
        const std::optional<int> position = findMacro(macros, w[2]);
        if (!position || isFireKeyMacro(macros[*position]))
            co_return c.out.fail(BadUsage, QStringLiteral("no macro %1 to export").arg(w[2]));
        co_return writeFile(c, tab.exportOne(*position), w[3]);
    }
    if (action == QLatin1String("import") && w.size() == 3) {
        if (!tab.canImport())
            co_return c.out.fail(BadUsage, tab.text(QStringLiteral("maxLimit")));
        co_await tab.importFile(w[2]);
        // The outcome is read from the notices: none at all means the file was not recognised, and
        // an error as the last one fails the command. A warning at the end still counts as success
        // and its text is printed.
        if (notices.all.isEmpty())
            co_return c.out.fail(
                BadUsage, QStringLiteral("%1 is not a macro file (.json or .zip)").arg(w[2]));
        if (notices.all.last().kind == Notice::Kind::Error)
            co_return c.out.fail(BadUsage, notices.all.last().text);
        c.out.line(notices.all.last().text);
        listMacros(c);
        co_return Success;
    }
    if (action == QLatin1String("delete") && w.size() >= 3) {
        // All words are resolved and selected before the one delete below. An unknown word
        // therefore ends the command with nothing deleted, and no position shifts while later
        // words are still being looked up.
        for (const QString &word : w.mid(2)) {
            const std::optional<int> position = findMacro(macros, word);
            if (!position || isFireKeyMacro(macros[*position]))
                co_return c.out.fail(BadUsage, QStringLiteral("no macro %1 to delete").arg(word));
            // Selecting is a toggle, so a macro named twice would drop out again: "delete 1 3 1"
            // selects positions 0 and 2 and passes over the last word.
            if (!tab.selection().contains(*position))
                tab.toggleSelected(*position);
        }
        if (!co_await tab.deleteSelected())
            co_return c.out.fail(DeviceFailure, QStringLiteral("nothing was deleted"));
        c.out.line(tab.text(QStringLiteral("deleteSuccess")));
        listMacros(c);
        co_return Success;
    }
    if (action == QLatin1String("bind") && w.size() >= 4) {
        const std::optional<int> button = parseNumber(w[3]);
        // Here the button is the second argument: "bind 2 4 --loop 0" hands bindMacro the button
        // index 3, the word "2" and the options from the fifth word on.
        if (!button || *button < 1 || *button > context.mouseKeys().size())
            co_return usageError(c);
        co_return co_await bindMacro(c, *button - 1, w[2], w.mid(4));
    }
    co_return usageError(c);
}

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> bindMacro(CliCommandContext &c, int button, QString name, QStringList options) {
    // Name and options are taken by value, so the coroutine owns them across its awaits. The
    // button counts from 0 and the callers have checked its range.
    DeviceContext &context = c.session.context();
    MacroList macros = context.macro().macroList();
    const std::optional<int> position = findMacro(macros, name);
    if (!position || isFireKeyMacro(macros[*position]))
        co_return c.out.fail(BadUsage, QStringLiteral("no macro %1 (see `macro list`)").arg(name));
    // A loop mode, and a repeat count for mode 0, belong to the macro: the window sets them in
    // the editor, so the command saves the edited macro the way the editor does before binding.
    Macro macro = macros[*position];
    // Options come in pairs. In "--loop 2 --repeat" the first pair is taken and the loop stops at
    // the word left over, which the odd count below then refuses. Of an option given twice the
    // last value holds, and mode 4 needs a mouse that has it.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const std::optional<int> value = parseNumber(options[i + 1]);
        if (options[i] == QLatin1String("--loop") && value &&
            (*value == 0 || *value == 2 || *value == 3 || (*value == 4 && context.hasMacroType4())))
            macro.type = *value;
        else if (options[i] == QLatin1String("--repeat") && value && *value >= 1 && *value <= 255)
            macro.cycle = *value;
        else
            co_return usageError(c);
    }
    if (options.size() % 2 != 0)
        co_return usageError(c);
    // Reached once all options have passed, so a usage error changes nothing. The macro is saved
    // only when its mode or count differs from the stored one.
    if (macro.type != macros[*position].type || macro.cycle != macros[*position].cycle) {
        const MacroReplaceOutcome saved = co_await replaceMacro(context, *position, macro);
        if (saved.problem != MacroSaveProblem::None)
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("macroMemoryFull")));
    }
    // bindMacroToSelected is given no button; it works on the selected one, so this has to come
    // first.
    context.setSelKeyIndex(button);
    switch (co_await bindMacroToSelected(context, *position)) {
    case MacroBindResult::Bound:
        break;
    case MacroBindResult::LeftButtonRefused:
        co_return c.out.fail(BadUsage, context.t(QStringLiteral("leftBtnNoChange")));
    case MacroBindResult::DoesNotFit:
        co_return c.out.fail(
            BadUsage,
            macroMemoryFullText(context.translator(), macroMemoryUse(context.macro().macroList())));
    case MacroBindResult::WriteFailed:
        co_return c.out.fail(DeviceFailure, QStringLiteral("the mouse did not take the buttons"));
    case MacroBindResult::MarkedOnly:
    case MacroBindResult::NoSuchMacro:
        co_return c.out.fail(BadUsage, QStringLiteral("no macro %1").arg(name));
    }
    c.out.line(QStringLiteral("button %1: macro %2 (loop mode %3)")
                   .arg(button + 1)
                   .arg(macro.name)
                   .arg(macro.type));
    c.out.result()["button"] = button + 1;
    c.out.result()["macro"] = macro.name.toStdString();
    c.out.result()["loopMode"] = macro.type;
    co_return Success;
}

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> bindRapidFire(CliCommandContext &c, int button, QString interval, QString count) {
    DeviceContext &context = c.session.context();
    RapidFireModel rapidFire(context);
    Notices notices(rapidFire);
    rapidFire.show();
    // The window's field rules: a whole number held in range.
    if (!parseNumber(interval) || !parseNumber(count))
        co_return usageError(c);
    // The model may hold the values in range, so what is printed below is read back from it and
    // not taken from the words.
    rapidFire.editInterval(interval);
    rapidFire.editCount(count);
    context.setSelKeyIndex(button);
    const rapidfire::SaveResult result = co_await rapidFire.save();
    // A failed save is the mouse's failure; any other result but Saved is put down to the input.
    // The text is the model's last refusal, or empty when it gave none.
    if (result == rapidfire::SaveResult::Failed)
        co_return c.out.fail(DeviceFailure, notices.refusal ? notices.refusal->text : QString());
    if (result != rapidfire::SaveResult::Saved)
        co_return c.out.fail(BadUsage, notices.refusal ? notices.refusal->text : QString());
    c.out.line(QStringLiteral("button %1: rapid fire every %2 ms, %3")
                   .arg(button + 1)
                   .arg(rapidFire.interval())
                   .arg(rapidFire.count() == 0
                            ? QStringLiteral("while held")
                            : QStringLiteral("%1 clicks").arg(rapidFire.count())));
    c.out.result()["button"] = button + 1;
    c.out.result()["intervalMs"] = rapidFire.interval();
    c.out.result()["count"] = rapidFire.count();
    co_return Success;
}

} // namespace t3orb::cli
