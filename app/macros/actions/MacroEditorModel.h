#pragma once

#include "base/Notice.h"
#include "macros/MacroEditRules.h"
#include "macros/MacroRecorder.h"

#include "protocol/Macro.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace t3orb {

class DeviceContext;

// The macro creator and editor without their widgets. The creator walks through name, loop mode
// and actions and appends its macro at the first Save; the editor opens a working copy of a
// stored macro at the actions step. Both hold the body header (loop mode, repeat count, standard
// delay), the action list with its cell operations and undo, the name editor, the recorder, and
// the Save / Reset / Exit rules. Saving runs the whole core operation (SaveMacro.h); notices and
// the close request come out as signals for the overlay to show.
class MacroEditorModel : public QObject {
    Q_OBJECT
public:
    enum class Mode { Creator, Editor };
    enum class Step { Name, LoopMode, Actions };
    enum class Insert { MouseButton, Key, Pause };
    enum class ExitAnswer { Closed, AskToSave };

    using Notice = t3orb::Notice;

    // The creator, on a new macro.
    static std::unique_ptr<MacroEditorModel> creator(DeviceContext &context,
                                                     MacroRecorder::MonotonicNanos clock = {});
    // The editor on a copy of the macro at `position`; none when there is no such macro.
    static std::unique_ptr<MacroEditorModel> editor(DeviceContext &context, int position,
                                                    MacroRecorder::MonotonicNanos clock = {});
    ~MacroEditorModel() override;

    QString text(const QString &key) const;
    Mode mode() const { return m_mode; }
    Step step() const { return m_step; }
    const Macro &macro() const { return m_macro; }
    const QList<MacroAction> &actions() const { return m_macro.actions; }
    bool savePressed() const { return m_savePressed; }
    bool hasMacroType4() const;
    QList<int> loopModes() const;

    // --- the name step ---
    const QString &typedName() const { return m_typedName; }
    // False (nothing changes) for a text longer than 20 characters.
    bool typeName(const QString &text);
    // Enter: takes the name unless another macro has it.
    bool submitName();
    // The step's red isHave text shows until the input changes.
    bool typedNameTaken() const { return m_typedNameTaken; }

    // --- the loop-mode step, and the header's loop-mode icons ---
    void pickLoopMode(int mode);

    // --- the name editor of the header ---
    bool nameEditorOpen() const { return m_nameEditorOpen; }
    const QString &nameEditorText() const { return m_nameEditorText; }
    bool nameEditorTaken() const { return m_nameEditorTaken; }
    void openNameEditor();
    bool typeInNameEditor(const QString &text);
    // Enter or confirm: false (the editor stays open) when another macro has the name.
    bool confirmName();
    void cancelNameEditor();

    // --- the body header ---
    int repeatCount() const { return m_macro.cycle.value_or(1); }
    void setRepeatCount(const QString &typed);
    bool standardDelayOn() const { return m_standardDelayOn; }
    void setStandardDelayOn(bool on);
    qint64 standardDelay() const { return m_standardDelay; }
    void setStandardDelay(const QString &typed);

    // --- the action list ---
    // Inserts at `position` (0..size); a key or mouse button waits armed for its input, a pause
    // opens for its value.
    void insert(int position, Insert kind);
    void insertMove(int position, const MoveFields &fields);
    void remove(int index);
    // The cell at `from` takes the place of the cell at `to`.
    void move(int from, int to);
    // Press ↔ release of a key or mouse button cell.
    void toggleMarker(int index);
    std::optional<int> armed() const { return m_armed; }
    // Arms a key or mouse button cell (not while recording).
    void arm(int index);
    void disarm();
    // The armed key cell takes this key; false when no key cell is armed.
    bool captureKey(const QString &code, const QString &keyText);
    // The armed mouse button cell takes this button; false when none is armed.
    bool captureMouseButton(int button);
    std::optional<int> editingPause() const { return m_editingPause; }
    void editPause(int index);
    void commitPause(int index, const QString &typed);
    void setMove(int index, const MoveFields &fields);

    // What a screen reader says for the cell of action `index`: its name ("Key A press",
    // "Delay 50 ms") and the keys that work on it, which tell how to type its key or button
    // while it is armed. The insert control at `position` (0..size) is named by its place.
    QString cellName(int index) const;
    QString cellHint(int index) const;
    QString insertName(int position) const;

    // Undo and redo over the action list.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // --- recording ---
    bool recording() const { return m_recorder.recording(); }
    // "startRecording", "continueRecording" or "stopRecording".
    QString recordButtonKey() const;
    void toggleRecording();
    // `timestamp`: the platform's time of the event in milliseconds, 0 when unknown.
    bool recordKey(const QString &code, const QString &keyText, bool press, bool autoRepeat,
                   quint64 timestamp = 0);
    bool recordMouseButton(int button, bool press, bool onControl);
    MacroRecorder &recorder() { return m_recorder; }

    // --- Save, Reset, Exit ---
    // True once the macro is in the list and, in the editor, on the mouse too: the editor waits
    // for both writes and says "saved" only after them, or that the mouse did not take it. The
    // creator starts its writes and leaves them to run. False, with the notice why, when nothing
    // was saved; false at once while an editor save is still writing.
    QCoro::Task<bool> save();
    bool saving() const { return m_saving; }
    void reset();
    // Closes at once, or asks whether to save first (then saveAndExit or exitWithoutSaving).
    ExitAnswer exit();
    // Closes once the save succeeded.
    QCoro::Task<void> saveAndExit();
    void exitWithoutSaving();

    // The macro memory the list takes with the working copy saved, for the header's meter.
    int memoryUsedBytes() const;
    int memoryCapacityBytes() const;

signals:
    void changed();
    void notice(const t3orb::Notice &notice);
    // The overlay should close; the model does nothing after this.
    void closeRequested();

private:
    MacroEditorModel(DeviceContext &context, Mode mode, MacroRecorder::MonotonicNanos clock);

    // The macro's own position in the list, whose name does not count as taken.
    std::optional<int> ownPosition() const;
    void changeActions(const QList<MacroAction> &actions);
    void say(Notice::Kind kind, const QString &text);
    std::optional<qint64> recordingDelay() const;

    DeviceContext &m_context;
    // Held while a recording runs (DeviceContext::holdAutomaticSwitches).
    std::shared_ptr<void> m_switchHold;
    Mode m_mode;
    Step m_step = Step::Name;
    Macro m_macro;
    std::optional<int> m_position; // editor: its macro; creator: the macro it appended
    bool m_savePressed = false;
    bool m_saving = false; // an editor save waits for its writes
    QString m_typedName;
    bool m_typedNameTaken = false;
    bool m_nameEditorOpen = false;
    QString m_nameEditorText;
    bool m_nameEditorTaken = false;
    bool m_standardDelayOn = true;
    qint64 m_standardDelay = DefaultStandardDelay;
    std::optional<int> m_armed;
    std::optional<int> m_editingPause;
    QList<QList<MacroAction>> m_undo;
    QList<QList<MacroAction>> m_redo;
    MacroRecorder m_recorder;
};

} // namespace t3orb
