/*
 * Drives the macro editor's model as its window would and checks the outcome in the program's
 * list, the button bindings and a virtual mouse. EditorFixture connects the mouse, sets up one
 * bound macro and opens the model either as a creator, which walks through name, loop mode and
 * actions, or as an editor, which starts at the actions. Saving is a coroutine: run drives it to
 * its end, while spinUntil waits for writes to reach the mouse. Notices and close requests are
 * collected as the visible answers.
 */
#include "macros/actions/MacroEditorModel.h"

#include "context/ContextFixture.h"
#include "macros/MacroSamples.h"
#include "macros/MacroStore.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using t3orb::testing::macroNamed;
using Model = MacroEditorModel;
using Notice = MacroEditorModel::Notice;

namespace {

// A connected virtual mouse whose list holds "Jump" (loop mode 3) bound to the back button; the
// model's notices and close requests are collected.
struct EditorFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse;
    std::unique_ptr<Model> model;
    QList<Notice> notices;
    int closed = 0;
    // The time the recorder sees. It is shared, since the model's clock function holds its own
    // reference, and moves only when a test adds to it.
    std::shared_ptr<qint64> nanos = std::make_shared<qint64>(0);

    EditorFixture() {
        mouse = plugMouse();
        locateMouse();
        EXPECT_TRUE(connect());
        context().macro().setMacroList(MacroList{macroNamed("Jump", 3)});
        MouseKeyList keys = context().mouseKeys();
        // For a macro binding, code1 is the macro's position, code2 the repeat count and code3 the
        // loop mode.
        keys[3].type = assignment::macro;
        keys[3].code1 = 0;
        keys[3].code2 = 1;
        keys[3].code3 = 0; // stale: the macro's mode is 3
        keys[3].keyName = "Jump";
        context().setMouseKeys(keys);
    }

    // Replaces any model already open. The null check comes before the connections, which need a
    // live object.
    void open(std::unique_ptr<Model> m) {
        model = std::move(m);
        ASSERT_TRUE(model);
        QObject::connect(model.get(), &Model::notice,
                         [this](const Notice &notice) { notices.append(notice); });
        QObject::connect(model.get(), &Model::closeRequested, [this] { ++closed; });
    }
    void openCreator() {
        open(Model::creator(context(), [n = nanos] { return *n; }));
    }
    void openEditor(int position) {
        open(Model::editor(context(), position, [n = nanos] { return *n; }));
    }
    // The creator at its actions step with the given name and loop mode.
    void createNamed(const QString &name, int loopMode) {
        openCreator();
        model->typeName(name);
        ASSERT_TRUE(model->submitName());
        model->pickLoopMode(loopMode);
        ASSERT_EQ(model->step(), Model::Step::Actions);
    }
    // Inserts a key cell at the end and gives it a key.
    void addKey(const QString &code, bool release = false) {
        const int at = int(model->actions().size());
        // Inserting arms the new cell, and only an armed cell takes the captured key.
        model->insert(at, Model::Insert::Key);
        ASSERT_TRUE(model->captureKey(code, code.right(1).toLower()));
        if (release)
            model->toggleMarker(at);
    }
    QStringList names() const {
        QStringList out;
        // The cast is needed because context() isn't const; the list is only read.
        for (const Macro &m : const_cast<EditorFixture *>(this)->context().macro().macroList())
            out << m.name;
        return out;
    }
    QList<int> buttonOnMouse(int index) const {
        QList<int> bytes;
        // Each button takes four bytes in a row. quint8 keeps a byte above 0x7F from turning into
        // a negative int.
        for (int i = 0; i < 4; ++i)
            bytes.append(quint8(mouse->state().buttons[4 * index + i]));
        return bytes;
    }
    Notice::Kind lastKind() const {
        // With no notice yet this gives Info, so a check for any other kind fails instead of
        // reading an empty list.
        return notices.isEmpty() ? Notice::Kind::Info : notices.last().kind;
    }
};

} // namespace

TEST(MacroEditorModel, TwoSavesInTheCreatorLeaveOneMacroInItsSecondVersionOnTheMouseToo) {
    EditorFixture f;
    f.createNamed("  Burst ", 2);
    f.addKey("KeyA");
    f.model->insert(1, Model::Insert::Pause);
    f.model->commitPause(1, "30");
    f.addKey("KeyA", true);
    ASSERT_TRUE(run(f.model->save()));
    // The spaces around the typed name are gone in the list.
    EXPECT_EQ(f.names(), (QStringList{"Jump", "Burst"}));

    MoveFields move;
    move.x = 3;
    move.left = true;
    move.y = 2;
    // Positions 3 and 4 follow press, pause and release, which makes five actions.
    f.model->insertMove(3, move);
    f.model->insertMove(4, move);
    ASSERT_TRUE(run(f.model->save()));
    EXPECT_EQ(f.lastKind(), Notice::Kind::Success);
    EXPECT_EQ(f.notices.last().text, "Saved successfully");

    const MacroList macros = f.context().macro().macroList();
    // Still two macros: the second save replaced the one the first save had appended.
    ASSERT_EQ(macros.size(), 2);
    EXPECT_EQ(macros[1].actions.size(), 5);
    // The saved macro becomes the active one and the mark on the other is cleared.
    EXPECT_EQ(macros[1].active, true);
    EXPECT_EQ(macros[0].active, false);
    // The other macro's binding took its loop mode.
    EXPECT_EQ(f.context().mouseKeys()[3].code3, 3);
    // Five actions become four events: the pause has none of its own but is the delay of the press
    // before it.
    EXPECT_TRUE(spinUntil([&] { return f.mouse->macroEvents(1).size() == 4; }));
    const QList<sim::VirtualMouse::MacroEvent> events = f.mouse->macroEvents(1);
    EXPECT_EQ(events[0].delay, 30); // the pause rides on the press
    EXPECT_EQ(events[2].kind, 6);
    // The left flag turns x = 3 into -3; y stays 2.
    EXPECT_EQ(std::pair(events[3].dx, events[3].dy), std::pair(-3, 2));
    EXPECT_TRUE(spinUntil([&] { return f.buttonOnMouse(3) == QList<int>{0x70, 0, 1, 3}; }));

    // Saved once, the creator closes without asking.
    EXPECT_EQ(f.model->exit(), Model::ExitAnswer::Closed);
    EXPECT_EQ(f.closed, 1);
}

TEST(MacroEditorModel, AFailedFirstSaveStillLetsExitCloseWithoutAQuestion) {
    EditorFixture f;
    f.createNamed("Run", 0);
    f.addKey("KeyR");
    // With unsaved actions, exit only asks; it must not close yet.
    EXPECT_EQ(f.model->exit(), Model::ExitAnswer::AskToSave);
    // Another window of the program took the name meanwhile.
    f.context().macro().setMacroList(MacroList{macroNamed("Jump", 3), macroNamed("Run", 2)});
    // Taken before the save, to compare with the count after it.
    const int commits = f.mouse->commits();
    EXPECT_FALSE(run(f.model->save()));
    EXPECT_EQ(f.lastKind(), Notice::Kind::Error);
    EXPECT_EQ(f.notices.last().text, "This name already exists. Please enter a different name");
    // A save that was tried and failed is enough for exit to stop asking, even though the macro is
    // in no list.
    EXPECT_EQ(f.model->exit(), Model::ExitAnswer::Closed);
    EXPECT_EQ(f.closed, 1);
    EXPECT_EQ(f.names(), (QStringList{"Jump", "Run"}));
    // Gives a late write time to show before the commits are compared.
    spin(500);
    EXPECT_EQ(f.mouse->commits(), commits);
}

TEST(MacroEditorModel, TheExitQuestionSavesAndClosesOnlyWhenTheSaveWorks) {
    EditorFixture f;
    f.openCreator();
    EXPECT_EQ(f.model->exit(), Model::ExitAnswer::Closed) << "no name yet";
    f.createNamed("Dash", 4);
    // The exit of the first creator above already counted as one close.
    f.closed = 0;
    f.addKey("KeyD");
    ASSERT_EQ(f.model->exit(), Model::ExitAnswer::AskToSave);
    f.model->openNameEditor();
    f.model->typeInNameEditor("Dash2");
    f.model->confirmName();
    // The name becomes taken after the name editor accepted it, so the clash is met only when
    // saving. This list also replaces "Jump", which is why it is missing at the end.
    f.context().macro().setMacroList(MacroList{macroNamed("Dash2", 3)});
    run(f.model->saveAndExit());
    EXPECT_EQ(f.closed, 0) << "a failed save only closes the question";
    f.model->openNameEditor();
    f.model->typeInNameEditor("Dash");
    // A free name lets the same model save after the failure; the question may then close the
    // window.
    ASSERT_TRUE(f.model->confirmName());
    run(f.model->saveAndExit());
    EXPECT_EQ(f.closed, 1);
    EXPECT_EQ(f.names(), (QStringList{"Dash2", "Dash"}));
}

TEST(MacroEditorModel, ExitingTheEditorAfterASaveKeepsTheSavedVersion) {
    EditorFixture f;
    f.openEditor(0);
    EXPECT_EQ(f.model->step(), Model::Step::Actions);
    // The editor asks even though nothing was changed yet.
    EXPECT_EQ(f.model->exit(), Model::ExitAnswer::AskToSave);
    f.model->pickLoopMode(0);
    f.model->setRepeatCount("7");
    f.model->openNameEditor();
    f.model->typeInNameEditor("Leap");
    ASSERT_TRUE(f.model->confirmName());
    ASSERT_TRUE(run(f.model->save()));
    // Made after the save and dropped on exit, so the stored macro keeps both its actions.
    f.model->remove(0); // a change after the save
    EXPECT_EQ(f.model->exit(), Model::ExitAnswer::Closed);

    const Macro saved = f.context().macro().macroList()[0];
    EXPECT_EQ(saved.name, "Leap");
    EXPECT_EQ(saved.type, 0);
    EXPECT_EQ(saved.cycle, 7);
    EXPECT_EQ(saved.actions.size(), 2);
    // Saving refreshes the binding as well: new name, repeat count 7 and loop mode 0, at the same
    // position.
    const MouseKey bound = f.context().mouseKeys()[3];
    EXPECT_EQ(bound.keyName, "Leap");
    EXPECT_EQ(std::tuple(bound.code1, bound.code2, bound.code3), std::tuple(0, 7, 0));
    EXPECT_TRUE(spinUntil([&] { return f.buttonOnMouse(3) == QList<int>{0x70, 0, 7, 0}; }));
}

TEST(MacroEditorModel, TheEditorSaysSavedOnlyOnceTheMouseHoldsTheMacro) {
    EditorFixture f;
    f.openEditor(0);
    f.model->pickLoopMode(0);
    f.model->setRepeatCount("4");
    // The call runs the save up to its first wait and returns with the writes still open, so the
    // state in between can be checked.
    QCoro::Task<bool> saving = f.model->save();
    EXPECT_TRUE(f.model->saving());
    EXPECT_TRUE(f.notices.isEmpty()) << "nothing is said while the writes run";
    // The second call answers false at once and starts no writes of its own.
    EXPECT_FALSE(run(f.model->save())) << "a second Save waits for the first";

    EXPECT_TRUE(run(std::move(saving)));
    EXPECT_FALSE(f.model->saving());
    // Said after both writes: the mouse already has the binding as saved.
    EXPECT_EQ(f.buttonOnMouse(3), (QList<int>{0x70, 0, 4, 0}));
    ASSERT_EQ(f.notices.size(), 1);
    EXPECT_EQ(f.notices[0].kind, Notice::Kind::Success);
    EXPECT_EQ(f.notices[0].text, "Saved successfully");

    // An editor closed while its save writes leaves the writes to finish on their own.
    f.model->pickLoopMode(2);
    QCoro::Task<bool> closing = f.model->save();
    // Destroys the model while its save is suspended. The coroutine must not touch the model
    // afterwards, yet still finish and report true.
    f.model.reset();
    EXPECT_TRUE(run(std::move(closing)));
    // Mode 2 is in place, and the repeat count of 4 stays although the loop mode changed.
    EXPECT_EQ(f.buttonOnMouse(3), (QList<int>{0x70, 0, 4, 2}));
    // No second notice, since the model that would send it is gone.
    EXPECT_EQ(f.notices.size(), 1);
}

TEST(MacroEditorModel, NameStepAndNameEditorRules) {
    EditorFixture f;
    f.openCreator();
    // The limit is 20 characters, counted as typed.
    EXPECT_FALSE(f.model->typeName(QString(21, u'x')));
    EXPECT_TRUE(f.model->typeName(QString(20, u'x')));
    f.model->typeName(" Jump ");
    // Compared after trimming, so " Jump " clashes with "Jump" and the creator stays at the name
    // step.
    EXPECT_FALSE(f.model->submitName());
    EXPECT_TRUE(f.model->typedNameTaken());
    EXPECT_EQ(f.model->step(), Model::Step::Name);
    // This text would clash as well. The flag reports the last submit, so any new input clears it.
    f.model->typeName(" Jump");
    EXPECT_FALSE(f.model->typedNameTaken()) << "the red text goes when the input changes";
    f.model->typeName("   ");
    ASSERT_TRUE(f.model->submitName());
    EXPECT_EQ(f.model->macro().name, UnnamedMacro);
    EXPECT_EQ(f.model->macro().type, -1);
    f.model->pickLoopMode(1);
    EXPECT_EQ(f.model->step(), Model::Step::LoopMode) << "no loop mode 1";
    f.model->pickLoopMode(3);

    f.model->openNameEditor();
    EXPECT_EQ(f.model->nameEditorText(), UnnamedMacro);
    f.model->typeInNameEditor("Jump");
    // A taken name keeps the editor open with its text, so the user can correct it.
    EXPECT_FALSE(f.model->confirmName());
    EXPECT_TRUE(f.model->nameEditorOpen());
    EXPECT_TRUE(f.model->nameEditorTaken());
    f.model->typeInNameEditor("Jum");
    EXPECT_FALSE(f.model->nameEditorTaken());
    // Cancelling drops "Jum"; the macro's name changes on confirming only.
    f.model->cancelNameEditor();
    EXPECT_EQ(f.model->macro().name, UnnamedMacro);

    // After the first save, the macro this creator appended does not count against its name.
    f.addKey("KeyA");
    ASSERT_TRUE(run(f.model->save()));
    f.model->openNameEditor();
    f.model->typeInNameEditor(" Hop ");
    ASSERT_TRUE(f.model->confirmName());
    EXPECT_TRUE(run(f.model->save()));
    EXPECT_EQ(f.names(), (QStringList{"Jump", "Hop"}));
}

TEST(MacroEditorModel, ASaveThatWouldOverfillTheMacroMemoryIsRefusedWithAWarning) {
    EditorFixture f;
    f.createNamed("Long", 2);
    // Presses and releases alternate, 520 actions in all, enough to exceed the capacity.
    for (int i = 0; i < 520; ++i)
        f.addKey("KeyL", i % 2 == 1);
    EXPECT_GT(f.model->memoryUsedBytes(), f.model->memoryCapacityBytes());
    // A refused save must reach neither the list nor the mouse, hence the commit count from
    // before.
    const int commits = f.mouse->commits();
    EXPECT_FALSE(run(f.model->save()));
    EXPECT_EQ(f.lastKind(), Notice::Kind::Warning);
    EXPECT_TRUE(f.notices.last().text.contains("do not fit in the mouse's macro memory"))
        << f.notices.last().text.toStdString();
    EXPECT_EQ(f.names(), QStringList{"Jump"});
    spin(500);
    EXPECT_EQ(f.mouse->commits(), commits);
    // Shortened enough, it goes.
    for (int i = 0; i < 100; ++i)
        f.model->remove(0);
    EXPECT_TRUE(run(f.model->save()));
    EXPECT_EQ(f.names(), (QStringList{"Jump", "Long"}));
}

TEST(MacroEditorModel, CellsAreInsertedArmedEditedMovedAndUndone) {
    EditorFixture f;
    f.createNamed("Cells", 2);
    f.model->insert(0, Model::Insert::Key);
    EXPECT_EQ(f.model->armed(), 0);
    // The refused button leaves the cell armed, so the key that follows still fills it.
    EXPECT_FALSE(f.model->captureMouseButton(1)) << "a key cell takes keys only";
    EXPECT_TRUE(f.model->captureKey("KeyQ", "q"));
    EXPECT_FALSE(f.model->armed());
    f.model->insert(1, Model::Insert::MouseButton);
    EXPECT_TRUE(f.model->captureMouseButton(3));
    // Goes between the key and the button: key, pause, button. A new pause opens for editing with
    // a delay of 0.
    f.model->insert(1, Model::Insert::Pause);
    EXPECT_EQ(f.model->editingPause(), 1);
    EXPECT_EQ(f.model->actions()[1].delay, 0);
    f.model->commitPause(1, "0");
    // 0 is not kept as a pause; it is replaced by 50 ms.
    EXPECT_EQ(f.model->actions()[1].delay, 50);
    EXPECT_EQ(f.model->actions()[1].action, "time");
    f.model->toggleMarker(2);
    EXPECT_EQ(f.model->actions()[2].action, "mouseup");
    // Toggling changes press to release and leaves the button number as it was.
    EXPECT_EQ(f.model->actions()[2].webCode, QVariant(3));
    // The key goes from the front to the end: key, pause, button becomes pause, button, key.
    f.model->move(0, 2);
    QStringList kinds;
    for (const MacroAction &a : f.model->actions())
        kinds << QString::number(a.type);
    EXPECT_EQ(kinds, (QStringList{"2", "3", "1"}));
    QSet<QString> ids;
    for (const MacroAction &a : f.model->actions())
        ids.insert(a.id.toString());
    EXPECT_EQ(ids.size(), 3);

    const QList<MacroAction> moved = f.model->actions();
    // Clearing the cells is itself one step of undo, so a single undo brings all three back.
    f.model->reset();
    EXPECT_TRUE(f.model->actions().isEmpty());
    f.model->undo();
    EXPECT_EQ(f.model->actions(), moved);
    f.model->undo(); // before the move
    EXPECT_EQ(f.model->actions()[0].type, MacroAction::Key);
    // Two redos repeat the move and then the clearing, which ends with an empty list and nothing
    // left to redo.
    f.model->redo();
    f.model->redo();
    EXPECT_TRUE(f.model->actions().isEmpty());
    EXPECT_FALSE(f.model->canRedo());
    f.model->undo();
    f.model->remove(0); // a new change drops what could be redone
    EXPECT_FALSE(f.model->canRedo());
}

TEST(MacroEditorModel, RecordingLocksTheHeaderAndIsOneStepOfUndo) {
    EditorFixture f;
    f.createNamed("Rec", 2);
    EXPECT_EQ(f.model->recordButtonKey(), "startRecording");
    f.model->toggleRecording();
    EXPECT_EQ(f.model->recordButtonKey(), "stopRecording");
    // Both this and the loop mode below must be ignored while recording runs.
    f.model->setStandardDelayOn(false);
    f.model->pickLoopMode(3);
    EXPECT_TRUE(f.model->standardDelayOn());
    EXPECT_EQ(f.model->macro().type, 2);
    EXPECT_TRUE(f.model->recordKey("KeyA", "a", true, false));
    *f.nanos += 90'000'000;
    EXPECT_TRUE(f.model->recordKey("KeyA", "a", false, false));
    f.model->toggleRecording();
    // Two key events and the pause between them. 90 ms passed on the clock, but with the standard
    // delay on the pause is 50 ms.
    EXPECT_EQ(f.model->actions().size(), 3);
    EXPECT_EQ(f.model->actions()[1].delay, 50);
    // The third label: stopped, with actions already there to continue from.
    EXPECT_EQ(f.model->recordButtonKey(), "continueRecording");

    f.model->setStandardDelayOn(false);
    f.model->toggleRecording();
    *f.nanos += 250'500'000;
    f.model->recordMouseButton(0, true, false);
    f.model->toggleRecording();
    EXPECT_EQ(f.model->actions().size(), 5);
    // With the standard delay off, the measured 250.5 ms are kept as whole milliseconds.
    EXPECT_EQ(f.model->actions()[3].delay, 250);
    f.model->undo();
    // The pause and the click of the second recording go together, leaving the three actions of
    // the first.
    EXPECT_EQ(f.model->actions().size(), 3);
}

TEST(MacroEditorModel, CellsAreNamedForScreenReadersInTheWindowsLanguage) {
    EditorFixture f;
    f.createNamed("Said", 2);
    f.addKey("KeyA");
    f.addKey("KeyA", true);
    f.model->insert(2, Model::Insert::MouseButton);
    ASSERT_TRUE(f.model->captureMouseButton(2));
    // Stays without a button to the end, so its name must say so while still telling press from
    // release.
    f.model->insert(3, Model::Insert::MouseButton); // armed, no button yet
    f.model->disarm();
    f.model->toggleMarker(3);
    f.model->insert(4, Model::Insert::Pause);
    f.model->commitPause(4, "50");
    f.model->insertMove(5, MoveFields{3, true, 7, false});

    // One name per cell, in list order. The move shows its signed values: x = 3 with the left flag
    // reads as -3.
    const QStringList english{"Key A press",       "Key A release", "Right Button press",
                              "(not set) release", "Delay 50 ms",   "Mouse move X -3 Y 7"};
    QStringList names;
    for (int i = 0; i < f.model->actions().size(); ++i)
        names << f.model->cellName(i);
    EXPECT_EQ(names, english);
    // Positions count from 0 in the code and from 1 in the spoken text.
    EXPECT_EQ(f.model->insertName(0), "Insert an action at position 1");
    EXPECT_EQ(f.model->cellName(6), QString()); // past the end

    // The keys of a press or release cell include the marker's; armed, the cell says how to fill
    // it instead.
    EXPECT_TRUE(f.model->cellHint(0).contains("Ctrl+Enter"));
    // A pause has no press or release to switch, so its hint leaves out that key.
    EXPECT_FALSE(f.model->cellHint(4).contains("Ctrl+Enter"));
    f.model->arm(2);
    EXPECT_TRUE(f.model->cellHint(2).startsWith("Press 1 for the left button"));
    f.model->arm(0);
    EXPECT_TRUE(f.model->cellHint(0).startsWith("Press the key"));

    // The model stays open: names are made at each call, so they follow the new language at once.
    f.translator.applyLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(f.model->cellName(0), "Taste A drücken");
    EXPECT_EQ(f.model->cellName(4), "Verzögerung 50 ms");
}
