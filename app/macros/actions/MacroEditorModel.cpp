/*
 * Holds the state behind creating or editing one macro: its name, loop mode, action list, undo
 * history, recording and saving. A new macro goes through the name and loop mode steps before its
 * actions, while an existing one starts at the actions. Edits to the list work on a copy and pass
 * through changeActions, which keeps the history; the recorder replaces the list directly, and
 * toggleRecording stores one undo entry for the whole run. Most edits are refused while recording.
 * Views are told of new state by the changed signal, and save() hands a copy of the macro to the
 * save operations.
 */
#include "MacroEditorModel.h"

#include "macros/MacroMemory.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/MacrosLogging.h"

#include "SaveMacro.h"
#include "context/DeviceContext.h"
#include "hid/HidSession.h"
#include "i18n/Translator.h"
#include "keys/KeyTables.h"

#include <QCoroTask>
#include <QPointer>

namespace t3orb {

namespace {

// Undo keeps this many earlier lists; older ones are dropped.
constexpr qsizetype UndoDepth = 100;

// These are the actions that have a down or up marker to flip and can be armed to capture a key or
// button.
bool isPressOrRelease(const MacroAction &action) {
    return action.type == MacroAction::Key || action.type == MacroAction::MouseButton;
}

} // namespace

std::unique_ptr<MacroEditorModel> MacroEditorModel::creator(DeviceContext &context,
                                                            MacroRecorder::MonotonicNanos clock) {
    std::unique_ptr<MacroEditorModel> model(
        new MacroEditorModel(context, Mode::Creator, std::move(clock)));
    model->m_macro.type = -1; // no loop mode picked yet
    return model;
}

// Returns null when the position is outside the current list. The macro is copied, so edits leave
// the stored one alone until save().
std::unique_ptr<MacroEditorModel> MacroEditorModel::editor(DeviceContext &context, int position,
                                                           MacroRecorder::MonotonicNanos clock) {
    const MacroList macros = context.macro().macroList();
    if (position < 0 || position >= macros.size())
        return nullptr;
    std::unique_ptr<MacroEditorModel> model(
        new MacroEditorModel(context, Mode::Editor, std::move(clock)));
    model->m_macro = macros[position];
    model->m_position = position;
    model->m_step = Step::Actions;
    return model;
}

MacroEditorModel::MacroEditorModel(DeviceContext &context, Mode mode,
                                   MacroRecorder::MonotonicNanos clock)
    : m_context(context), m_mode(mode),
      m_recorder(context.hid().clock(), clock ? std::move(clock) : MacroRecorder::steadyClock()) {
    // This bypasses changeActions on purpose: going through it would make each recorded action its
    // own undo step.
    connect(&m_recorder, &MacroRecorder::actionsChanged, this,
            [this](const QList<MacroAction> &actions) {
                m_macro.actions = actions;
                emit changed();
            });
    // Cell names and hints are translated when asked for, so a language change has to make the
    // views ask again.
    connect(&context.translator(), &Translator::languageChanged, this, &MacroEditorModel::changed);
}

MacroEditorModel::~MacroEditorModel() = default;

QString MacroEditorModel::text(const QString &key) const {
    return m_context.t(key);
}

bool MacroEditorModel::hasMacroType4() const {
    return m_context.hasMacroType4();
}

QList<int> MacroEditorModel::loopModes() const {
    return offeredLoopModes(hasMacroType4());
}

// Empty for a new macro until its first successful save; the editor has it from the start.
std::optional<int> MacroEditorModel::ownPosition() const {
    return m_position;
}

// --- the name step ---

bool MacroEditorModel::typeName(const QString &text) {
    // An overlong text is refused whole, leaving the earlier one in place, rather than cut to fit.
    // The "taken" mark is cleared here and set again only by submitName().
    if (text.size() > MaxMacroNameLength)
        return false;
    m_typedName = text;
    m_typedNameTaken = false;
    emit changed();
    return true;
}

bool MacroEditorModel::submitName() {
    if (m_step != Step::Name)
        return false;
    // The check uses the name in the form it would be saved in, not the raw text, so both this
    // step and save() compare the same thing.
    const QString name = macroNameToSave(m_typedName);
    if (macroNameTaken(m_context.macro().macroList(), name)) {
        m_typedNameTaken = true;
        emit changed();
        return false;
    }
    m_macro.name = name;
    m_step = Step::LoopMode;
    emit changed();
    return true;
}

// Works from the loop mode step and again later from the actions step, where it only changes the
// mode. Before a name is accepted it does nothing, so the name step cannot be skipped.
void MacroEditorModel::pickLoopMode(int mode) {
    if (recording() || !loopModes().contains(mode) || m_step == Step::Name)
        return;
    m_macro.type = mode;
    m_step = Step::Actions;
    emit changed();
}

// --- the name editor ---

void MacroEditorModel::openNameEditor() {
    // The editor works on its own copy of the name, which lets cancelNameEditor() drop the typing
    // without restoring anything.
    if (recording() || m_step != Step::Actions)
        return;
    m_nameEditorOpen = true;
    m_nameEditorText = m_macro.name;
    m_nameEditorTaken = false;
    emit changed();
}

bool MacroEditorModel::typeInNameEditor(const QString &text) {
    if (!m_nameEditorOpen || text.size() > MaxMacroNameLength)
        return false;
    m_nameEditorText = text;
    // Once a name has been refused, each change is checked again so the mark goes away as soon as
    // the name is free. Before that, typing is not checked until confirmName().
    if (m_nameEditorTaken) {
        const QString name = macroNameToSave(text);
        m_nameEditorTaken = name != m_macro.name &&
                            macroNameTaken(m_context.macro().macroList(), name, ownPosition());
    }
    emit changed();
    return true;
}

bool MacroEditorModel::confirmName() {
    if (!m_nameEditorOpen)
        return false;
    const QString name = macroNameToSave(m_nameEditorText);
    // Keeping the present name is accepted without looking at the list. Otherwise the macro's own
    // position goes along with the check.
    if (name != m_macro.name &&
        macroNameTaken(m_context.macro().macroList(), name, ownPosition())) {
        m_nameEditorTaken = true;
        emit changed();
        return false;
    }
    m_macro.name = name;
    m_nameEditorOpen = false;
    m_nameEditorTaken = false;
    emit changed();
    return true;
}

void MacroEditorModel::cancelNameEditor() {
    m_nameEditorOpen = false;
    m_nameEditorTaken = false;
    emit changed();
}

// --- the body header ---

void MacroEditorModel::setRepeatCount(const QString &typed) {
    m_macro.cycle = repeatCountOf(typed);
    emit changed();
}

// Refused while recording; the choice reaches the recorder through recordingDelay() when the next
// recording starts.
void MacroEditorModel::setStandardDelayOn(bool on) {
    if (recording())
        return;
    m_standardDelayOn = on;
    emit changed();
}

// Unlike the switch above, a new value goes to the recorder at once, so it also applies to a
// recording under way. With the switch off the recorder is given no value at all.
void MacroEditorModel::setStandardDelay(const QString &typed) {
    m_standardDelay = standardDelayOf(typed);
    m_recorder.setStandardDelay(recordingDelay());
    emit changed();
}

std::optional<qint64> MacroEditorModel::recordingDelay() const {
    return m_standardDelayOn ? std::optional<qint64>(m_standardDelay) : std::nullopt;
}

// --- the action list ---

void MacroEditorModel::changeActions(const QList<MacroAction> &actions) {
    // An edit that leaves the list equal adds no undo step and emits nothing, so callers that
    // changed other state must emit changed themselves.
    if (actions == m_macro.actions)
        return;
    // The list before the edit is what undo returns to. With 100 lists kept, the next edit drops
    // the oldest.
    m_undo.append(m_macro.actions);
    if (m_undo.size() > UndoDepth)
        m_undo.removeFirst();
    // The undone lists followed from the state now being replaced, so redoing them after a new
    // edit would lose that edit.
    m_redo.clear();
    m_macro.actions = actions;
    // Positions held for a cell may now name another one.
    m_armed.reset();
    m_editingPause.reset();
    emit changed();
}

// A position equal to the list's size is valid and appends. A key or mouse action starts without a
// code, shows as "not set", and is armed to take the next capture.
void MacroEditorModel::insert(int position, Insert kind) {
    if (recording() || position < 0 || position > m_macro.actions.size())
        return;
    MacroAction action;
    action.id = newMacroActionId();
    switch (kind) {
    case Insert::MouseButton:
        action.type = MacroAction::MouseButton;
        action.webCode = QString();
        action.action = QStringLiteral("mousedown");
        break;
    case Insert::Key:
        action.type = MacroAction::Key;
        action.webCode = QString();
        action.action = QStringLiteral("keydown");
        break;
    case Insert::Pause:
        action.type = MacroAction::Pause;
        action.action = QStringLiteral("time");
        action.delay = 0;
        break;
    }
    QList<MacroAction> actions = m_macro.actions;
    actions.insert(position, action);
    changeActions(actions);
    // Must come after changeActions, which clears both positions. The second signal is needed
    // because the first went out before the new cell was armed or opened.
    if (kind == Insert::Pause)
        m_editingPause = position;
    else
        m_armed = position;
    emit changed();
}

void MacroEditorModel::insertMove(int position, const MoveFields &fields) {
    if (recording() || position < 0 || position > m_macro.actions.size())
        return;
    MacroAction action;
    action.id = newMacroActionId();
    action.type = MacroAction::Move;
    action.webCode = moveTextOf(fields);
    action.action = QStringLiteral("move");
    action.delay = moveDelayOf(fields);
    QList<MacroAction> actions = m_macro.actions;
    actions.insert(position, action);
    changeActions(actions);
}

void MacroEditorModel::remove(int index) {
    if (recording() || index < 0 || index >= m_macro.actions.size())
        return;
    QList<MacroAction> actions = m_macro.actions;
    actions.removeAt(index);
    changeActions(actions);
}

// Both are positions in the list, and `to` is where the action ends up: moving 0 to 2 in [A, B, C]
// gives [B, C, A].
void MacroEditorModel::move(int from, int to) {
    const qsizetype size = m_macro.actions.size();
    if (recording() || from == to || from < 0 || from >= size || to < 0 || to >= size)
        return;
    QList<MacroAction> actions = m_macro.actions;
    actions.move(from, to);
    changeActions(actions);
}

void MacroEditorModel::toggleMarker(int index) {
    if (recording() || index < 0 || index >= m_macro.actions.size() ||
        !isPressOrRelease(m_macro.actions[index]))
        return;
    QList<MacroAction> actions = m_macro.actions;
    MacroAction &action = actions[index];
    static const QHash<QString, QString> other{
        {QStringLiteral("keydown"), QStringLiteral("keyup")},
        {QStringLiteral("keyup"), QStringLiteral("keydown")},
        {QStringLiteral("mousedown"), QStringLiteral("mouseup")},
        {QStringLiteral("mouseup"), QStringLiteral("mousedown")},
    };
    // A marker that is none of the four known words becomes a press of the action's kind.
    action.action =
        other.value(action.action, action.type == MacroAction::Key ? QStringLiteral("keydown")
                                                                   : QStringLiteral("mousedown"));
    changeActions(actions);
}

// Arming another cell moves the mark, since only one position is held. The armed cell then takes
// the next captureKey() or captureMouseButton() that fits its type.
void MacroEditorModel::arm(int index) {
    if (recording() || index < 0 || index >= m_macro.actions.size() ||
        !isPressOrRelease(m_macro.actions[index]))
        return;
    m_armed = index;
    emit changed();
}

void MacroEditorModel::disarm() {
    if (!m_armed)
        return;
    m_armed.reset();
    emit changed();
}

// False means no key cell was waiting and the press was not used. The index needs no range check
// because edits, undo, redo and the start of a recording clear it, and arm() is refused while
// recording. A capture that changes the list also disarms the cell, through changeActions.
bool MacroEditorModel::captureKey(const QString &code, const QString &keyText) {
    if (!m_armed || m_macro.actions[*m_armed].type != MacroAction::Key)
        return false;
    QList<MacroAction> actions = m_macro.actions;
    actions[*m_armed].webCode = code;
    actions[*m_armed].keyChar = keyText;
    changeActions(actions);
    return true;
}

// Only buttons 0 to 4 are taken, the ones cellName() has names for. It reads the code by way of
// text, so a number stored here and a string such as "0" from elsewhere show alike.
bool MacroEditorModel::captureMouseButton(int button) {
    if (!m_armed || m_macro.actions[*m_armed].type != MacroAction::MouseButton || button < 0 ||
        button > 4)
        return false;
    QList<MacroAction> actions = m_macro.actions;
    actions[*m_armed].webCode = button; // a number when captured in the editor
    changeActions(actions);
    return true;
}

void MacroEditorModel::editPause(int index) {
    if (recording() || index < 0 || index >= m_macro.actions.size() ||
        m_macro.actions[index].type != MacroAction::Pause)
        return;
    m_editingPause = index;
    emit changed();
}

void MacroEditorModel::commitPause(int index, const QString &typed) {
    if (index < 0 || index >= m_macro.actions.size() ||
        m_macro.actions[index].type != MacroAction::Pause)
        return;
    QList<MacroAction> actions = m_macro.actions;
    actions[index].delay = committedPauseOf(typed);
    m_editingPause.reset();
    changeActions(actions);
    // Needed when the committed pause equals the old one: changeActions then stays silent, yet the
    // field has closed and views must redraw.
    emit changed();
}

void MacroEditorModel::setMove(int index, const MoveFields &fields) {
    if (recording() || index < 0 || index >= m_macro.actions.size() ||
        m_macro.actions[index].type != MacroAction::Move)
        return;
    QList<MacroAction> actions = m_macro.actions;
    actions[index].webCode = moveTextOf(fields);
    actions[index].delay = moveDelayOf(fields);
    changeActions(actions);
}

bool MacroEditorModel::canUndo() const {
    return !recording() && !m_undo.isEmpty();
}

bool MacroEditorModel::canRedo() const {
    return !recording() && !m_redo.isEmpty();
}

// Swaps the list directly, because changeActions would clear the redo lists. From A to B to C,
// undo shows B and keeps C for redo. Only the actions go back; name, loop mode, repeat count and
// delay settings stay.
void MacroEditorModel::undo() {
    if (!canUndo())
        return;
    m_redo.append(m_macro.actions);
    m_macro.actions = m_undo.takeLast();
    m_armed.reset();
    m_editingPause.reset();
    emit changed();
}

// The mirror of undo(). The undo list needs no trimming here, as each redo only puts back an entry
// that undo() took out.
void MacroEditorModel::redo() {
    if (!canRedo())
        return;
    m_undo.append(m_macro.actions);
    m_macro.actions = m_redo.takeLast();
    m_armed.reset();
    m_editingPause.reset();
    emit changed();
}

// --- recording ---

QString MacroEditorModel::cellName(int index) const {
    // An index outside the list gives an empty text, so a view that asks late for a removed cell
    // gets nothing instead of reading past the end.
    if (index < 0 || index >= m_macro.actions.size())
        return {};
    const MacroAction &action = m_macro.actions[index];
    Translator &translator = m_context.translator();
    const QString notSet = QStringLiteral("(%1)").arg(text(QStringLiteral("macroCellNotSet")));
    const bool press = action.action == u"keydown" || action.action == u"mousedown";
    switch (action.type) {
    case MacroAction::Key: {
        const QString code = action.webCode.toString();
        const QString key = code.isEmpty()
                                ? notSet
                                : keys::recordedKeyLabel(code, action.keyChar.value_or(QString()));
        return translator.t(press ? QStringLiteral("macroCellKeyDown")
                                  : QStringLiteral("macroCellKeyUp"),
                            {{QStringLiteral("key"), key}});
    }
    case MacroAction::MouseButton: {
        static const char *const names[] = {"leftButton", "middleButton", "rightButton", "backward",
                                            "forward"};
        bool ok = false;
        // A code that is empty, not a number or outside 0 to 4 shows as "not set"; the range test
        // also guards the array of names.
        const int button = action.webCode.toString().toInt(&ok);
        const QString name =
            ok && button >= 0 && button <= 4 ? text(QString::fromLatin1(names[button])) : notSet;
        return translator.t(press ? QStringLiteral("macroCellMouseDown")
                                  : QStringLiteral("macroCellMouseUp"),
                            {{QStringLiteral("button"), name}});
    }
    case MacroAction::Pause:
        return translator.t(QStringLiteral("macroCellDelay"),
                            {{QStringLiteral("ms"), action.delay.value_or(0)}});
    case MacroAction::Move: {
        // A move whose text cannot be read is shown as 1, 1.
        const auto move = shownMove(action.webCode).value_or(std::pair(1, 1));
        return translator.t(QStringLiteral("macroCellMove"), {{QStringLiteral("x"), move.first},
                                                              {QStringLiteral("y"), move.second}});
    }
    // An action type not handled above shows as its bare number, so the cell is still visible and
    // can be removed.
    default:
        return QString::number(action.type);
    }
}

QString MacroEditorModel::cellHint(int index) const {
    if (index < 0 || index >= m_macro.actions.size())
        return {};
    const MacroAction &action = m_macro.actions[index];
    // An armed cell says what it waits for in place of the usual hint. Comparing an empty m_armed
    // with an index is false, so no separate test is needed.
    if (m_armed == index) {
        return text(action.type == MacroAction::Key ? QStringLiteral("macroCellArmedKey")
                                                    : QStringLiteral("macroCellArmedMouse"));
    }
    QString hint = text(QStringLiteral("macroCellHint"));
    if (isPressOrRelease(action))
        hint += u' ' + text(QStringLiteral("macroCellMarkerHint"));
    return hint;
}

// Positions count from 0 inside and from 1 for the reader: inserting at 0 is announced as position
// 1.
QString MacroEditorModel::insertName(int position) const {
    return m_context.translator().t(QStringLiteral("macroInsertHere"),
                                    {{QStringLiteral("position"), position + 1}});
}

QString MacroEditorModel::recordButtonKey() const {
    if (recording())
        return QStringLiteral("stopRecording");
    return m_macro.actions.isEmpty() ? QStringLiteral("startRecording")
                                     : QStringLiteral("continueRecording");
}

// Starts or stops depending on the recorder's state. Starting closes whatever else could take
// input, namely an armed cell, an open pause field and the name editor.
void MacroEditorModel::toggleRecording() {
    if (m_step != Step::Actions)
        return;
    if (recording()) {
        m_recorder.stop();
        m_switchHold.reset();
        qCInfo(lcMacros) << "recording stopped with" << m_macro.actions.size() << "actions";
        emit changed();
        return;
    }
    // The whole recording is one step of undo.
    m_undo.append(m_macro.actions);
    if (m_undo.size() > UndoDepth)
        m_undo.removeFirst();
    m_redo.clear();
    m_armed.reset();
    m_editingPause.reset();
    m_nameEditorOpen = false;
    // The recorder is given the present actions along with the delay, because what it reports back
    // replaces the whole list.
    m_recorder.start(m_macro.actions, recordingDelay());
    // The profile stays as it is while the person records: no program in front switches it.
    m_switchHold = m_context.holdAutomaticSwitches();
    emit changed();
}

bool MacroEditorModel::recordKey(const QString &code, const QString &keyText, bool press,
                                 bool autoRepeat, quint64 timestamp) {
    return m_recorder.key(code, keyText, press, autoRepeat, timestamp);
}

bool MacroEditorModel::recordMouseButton(int button, bool press, bool onControl) {
    return m_recorder.mouseButton(button, press, onControl);
}

// --- Save, Reset, Exit ---

void MacroEditorModel::say(Notice::Kind kind, const QString &text) {
    emit notice(Notice{kind, text, kind == Notice::Kind::Warning ? 4000 : 2000,
                       this->text(QStringLiteral("tips"))});
}

// True only when the save succeeded. A second call while the editor's write is still running
// returns false at once, so two writes from one model never overlap.
QCoro::Task<bool> MacroEditorModel::save() {
    if (m_step != Step::Actions || m_saving)
        co_return false;
    // Recording is ended before the macro is copied below, so the copy is taken from a list that
    // is no longer growing.
    if (recording())
        toggleRecording();
    m_savePressed = true;
    // The copy is what gets saved; edits made while the write is awaited stay in m_macro and do
    // not reach it.
    Macro macro = m_macro;
    macro.name = macroNameToSave(macro.name);
    // The model can be destroyed while the coroutine is suspended, and this pointer turns null
    // when that happens.
    QPointer<MacroEditorModel> self(this);

    // The core operation checks the name and the macro memory itself: the list is measured once.
    MacroSaveProblem problem = MacroSaveProblem::None;
    MacroMemoryUse memory;
    bool written = true;
    if (m_mode == Mode::Creator) {
        // The creator's writes are started and left to run; they only log.
        const MacroSaveOutcome outcome = saveNewMacro(m_context, macro, m_position);
        problem = outcome.problem;
        memory = outcome.memory;
        // Remembering the position hands it to the next save from the same creator and lets
        // memoryUsedBytes() count the macro once. On a failure it stays as it was.
        if (problem == MacroSaveProblem::None)
            m_position = outcome.position;
    } else {
        // The editor says "saved" only once the mouse has both tables.
        m_saving = true;
        emit changed();
        // The position is certain to be set here, since editor() is the one place that makes a
        // model in this mode and it fills it in.
        QCoro::Task<MacroReplaceOutcome> task = replaceMacro(m_context, *m_position, macro);
        const MacroReplaceOutcome outcome = co_await std::move(task);
        // With the model gone, no member may be touched and no signal sent, so the outcome is
        // returned straight from the local value.
        if (!self)
            co_return outcome.problem == MacroSaveProblem::None &&outcome.written;
        m_saving = false;
        problem = outcome.problem;
        memory = outcome.memory;
        written = outcome.written;
    }

    switch (problem) {
    case MacroSaveProblem::None:
        break;
    case MacroSaveProblem::NameTaken:
        say(Notice::Kind::Error, text(QStringLiteral("isHave")));
        emit changed();
        co_return false;
    case MacroSaveProblem::MemoryFull:
        // Why nothing was saved, and how far over the memory the list would go.
        say(Notice::Kind::Warning, macroMemoryFullText(m_context.translator(), memory));
        emit changed();
        co_return false;
    // The macro to replace is no longer there. The caller gets false, and no notice is shown.
    case MacroSaveProblem::NotFound:
        emit changed();
        co_return false;
    }
    // The computer keeps the saved macro either way; the mouse may not have it.
    m_macro.name = macro.name;
    if (!written) {
        say(Notice::Kind::Error, text(QStringLiteral("setFail")));
        emit changed();
        co_return false;
    }
    say(Notice::Kind::Success, text(QStringLiteral("saveSuccess")));
    emit changed();
    co_return true;
}

// Goes through changeActions, so emptying the list can be undone; the name, loop mode and repeat
// count stay.
void MacroEditorModel::reset() {
    if (recording())
        return;
    changeActions({});
}

// Asks only at the actions step, and only if save() has not yet got past its first checks.
// Otherwise it closes at once, and the caller has nothing more to do.
MacroEditorModel::ExitAnswer MacroEditorModel::exit() {
    if (m_savePressed || m_step != Step::Actions) {
        exitWithoutSaving();
        return ExitAnswer::Closed;
    }
    return ExitAnswer::AskToSave;
}

QCoro::Task<void> MacroEditorModel::saveAndExit() {
    QPointer<MacroEditorModel> self(this);
    QCoro::Task<bool> saving = save();
    const bool saved = co_await std::move(saving);
    // A failed save keeps the editor open with its notice. The pointer is checked because the
    // model may have gone while the save was running.
    if (saved && self)
        exitWithoutSaving();
}

// The recorder is stopped and the hold on automatic profile switches dropped before the signal,
// since the receiver may destroy the model.
void MacroEditorModel::exitWithoutSaving() {
    m_recorder.stop();
    m_switchHold.reset();
    emit closeRequested();
}

// Measures the list as it would be after a save. With three stored macros, one opened at position
// 1 replaces the second, while a new one is added as the fourth. A position that the list no
// longer reaches is treated as new.
int MacroEditorModel::memoryUsedBytes() const {
    MacroList macros = m_context.macro().macroList();
    if (m_position && *m_position < macros.size())
        macros[*m_position] = m_macro;
    else
        macros.append(m_macro);
    return macroMemoryUse(macros).usedBytes;
}

// Only the capacity is read from this result, so an empty list is enough to ask for it.
int MacroEditorModel::memoryCapacityBytes() const {
    return macroMemoryUse({}).capacityBytes;
}

} // namespace t3orb
