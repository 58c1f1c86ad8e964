#include "context/ContextFixture.h"

#include "macros/MacroStore.h"
#include "macros/actions/MacroEditorModel.h"
#include "macros/ui/MacroActionList.h"
#include "macros/ui/MacroOverlay.h"
#include "macros/ui/MoveDialog.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/RadioGroup.h"
#include "widgets/Theme.h"
#include "widgets/TickBox.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace t3orb;
using namespace t3orb::test;

namespace {

MacroAction keyAction(const QString &code, const QString &action) {
    MacroAction a;
    a.id = code + action;
    a.type = MacroAction::Key;
    a.webCode = code;
    a.keyChar = code.right(1).toLower();
    a.action = action;
    return a;
}

// A window over a connected virtual mouse whose list holds "Jump"; the overlay's recorder runs
// on a clock the test moves.
struct OverlayFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    std::unique_ptr<QWidget> window;
    QPointer<ui::MacroOverlay> overlay;
    std::shared_ptr<qint64> nanos = std::make_shared<qint64>(1'000'000'000);

    OverlayFixture() {
        locateMouse();
        EXPECT_TRUE(connect());
        Macro jump;
        jump.name = "Jump";
        jump.type = 3;
        jump.actions = {keyAction("KeyJ", "keydown"), keyAction("KeyJ", "keyup")};
        context().macro().setMacroList(MacroList{jump});
        window = std::make_unique<QWidget>();
        window->resize(1100, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(spinUntil([&] { return window->windowHandle()->isExposed(); }));
    }
    ~OverlayFixture() { window.reset(); }

    MacroRecorder::MonotonicNanos clock() {
        return [n = nanos] { return *n; };
    }
    void openCreator() { overlay = ui::openMacroCreator(window.get(), context(), clock()); }
    void openEditor(int position) {
        overlay = ui::openMacroEditor(window.get(), context(), position, clock());
    }
    MacroEditorModel &model() { return overlay->model(); }
    ui::MacroActionList *list() { return overlay->actionList(); }

    // The creator through its first two steps, as a person does them.
    void createNamed(const QString &name, int loopMode) {
        openCreator();
        ASSERT_TRUE(overlay);
        QTest::keyClicks(overlay->nameInput(), name);
        QTest::keyClick(overlay->nameInput(), Qt::Key_Return);
        ASSERT_EQ(model().step(), MacroEditorModel::Step::LoopMode);
        QWidget *card = overlay->loopCard(loopMode);
        ASSERT_TRUE(card && card->isVisible());
        QTest::mouseClick(card, Qt::LeftButton);
        ASSERT_EQ(model().step(), MacroEditorModel::Step::Actions);
    }
    void clickRecord() { QTest::mouseClick(list()->recordButton(), Qt::LeftButton); }
    // A key typed somewhere in the window, `gapMs` after the last event.
    void typeKey(Qt::Key key, char text, bool press, int gapMs) {
        *nanos += qint64(gapMs) * 1'000'000 + 250'000;
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        if (press)
            QTest::keyPress(target, key, Qt::NoModifier);
        else
            QTest::keyRelease(target, key, Qt::NoModifier);
        Q_UNUSED(text);
    }
    QStringList described() {
        spin(50); // the list reaches the working copy with the next frame
        QStringList out;
        for (const MacroAction &a : model().actions())
            out << (a.type == MacroAction::Pause ? QStringLiteral("pause %1").arg(*a.delay)
                                                 : a.action + u' ' + a.webCode.toString());
        return out;
    }
};

} // namespace

TEST(MacroOverlay, RecordsTypedKeysWithMeasuredOrStandardPauses) {
    for (bool standard : {false, true}) {
        SCOPED_TRACE(standard ? "standard delay 50" : "measured");
        OverlayFixture f;
        f.createNamed("Typing", 2);
        EXPECT_EQ(f.overlay->shadeAlpha(), 153);
        if (!standard)
            QTest::mouseClick(f.overlay->delayBox(), Qt::LeftButton);
        EXPECT_EQ(f.model().standardDelayOn(), standard);
        EXPECT_EQ(f.list()->recordButton()->text(), "Start Recording");
        f.clickRecord();
        EXPECT_EQ(f.list()->recordButton()->text(), "Stop Recording");
        EXPECT_FALSE(f.overlay->delayBox()->isEnabled());
        f.typeKey(Qt::Key_A, 'a', true, 400);
        f.typeKey(Qt::Key_A, 'a', false, 120);
        f.typeKey(Qt::Key_B, 'b', true, 45);
        f.typeKey(Qt::Key_B, 'b', false, 80);
        f.clickRecord(); // a click on a button records nothing
        const QString p1 = standard ? "pause 50" : "pause 120";
        const QString p2 = standard ? "pause 50" : "pause 45";
        const QString p3 = standard ? "pause 50" : "pause 80";
        EXPECT_EQ(f.described(), (QStringList{"keydown KeyA", p1, "keyup KeyA", p2, "keydown KeyB",
                                              p3, "keyup KeyB"}));
        EXPECT_EQ(f.list()->recordButton()->text(), "Continue Recording");
    }
}

TEST(MacroOverlay, AHeldKeyRecordsOnePressAndOneReleaseAndClicksOnTheListAreRecorded) {
    OverlayFixture f;
    f.createNamed("Hold", 2);
    f.clickRecord();
    f.typeKey(Qt::Key_W, 'w', true, 10);
    for (int i = 0; i < 10; ++i) {
        *f.nanos += 30'000'000;
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, "w", true);
        QApplication::sendEvent(f.window.get(), &repeat);
    }
    f.typeKey(Qt::Key_W, 'w', false, 30);
    // A click on the list itself is a mouse button of the macro; the left one is button 0.
    QTest::mouseClick(f.list(), Qt::LeftButton, {}, QPoint(400, 30));
    f.clickRecord();
    EXPECT_EQ(f.described(), (QStringList{"keydown KeyW", "pause 50", "keyup KeyW", "pause 50",
                                          "mousedown 0", "pause 50", "mouseup 0"}));
}

TEST(MacroOverlay, TwoSavesInTheCreatorLeaveOneMacroAndExitThenClosesAtOnce) {
    OverlayFixture f;
    f.createNamed("Burst", 4);
    f.model().insert(0, MacroEditorModel::Insert::Key);
    QTest::keyClick(f.list(), Qt::Key_X);
    ASSERT_EQ(f.model().actions()[0].webCode, "KeyX");
    QTest::mouseClick(f.overlay->saveButton(), Qt::LeftButton);
    f.model().insert(1, MacroEditorModel::Insert::Key);
    QTest::keyClick(f.list(), Qt::Key_Y);
    QTest::mouseClick(f.overlay->saveButton(), Qt::LeftButton);

    const MacroList macros = f.context().macro().macroList();
    ASSERT_EQ(macros.size(), 2);
    EXPECT_EQ(macros[1].name, "Burst");
    EXPECT_EQ(macros[1].actions.size(), 2);
    EXPECT_TRUE(spinUntil([&] { return f.mouse->macroEvents(1).size() == 2; }));

    QTest::mouseClick(f.overlay->exitButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return !f.overlay; }));
}

TEST(MacroOverlay, AFailedFirstSaveLetsExitCloseWithoutAQuestion) {
    OverlayFixture f;
    f.createNamed("Run", 2);
    f.model().insert(0, MacroEditorModel::Insert::Pause);
    // Without a save, Exit asks first; Cancel keeps the creator open.
    QTest::mouseClick(f.overlay->exitButton(), Qt::LeftButton);
    ASSERT_TRUE(f.overlay->exitQuestion());
    QTest::mouseClick(f.overlay->exitQuestion()->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return !f.overlay->exitQuestion(); }));

    MacroList taken = f.context().macro().macroList();
    taken.append(taken[0]);
    taken[1].name = "Run";
    f.context().macro().setMacroList(taken);
    QTest::mouseClick(f.overlay->saveButton(), Qt::LeftButton);
    QTest::mouseClick(f.overlay->exitButton(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return !f.overlay; }));
    EXPECT_EQ(f.context().macro().macroList().size(), 2);
}

TEST(MacroOverlay, TheMoveDialogOpensOnTheMovesClampedFields) {
    OverlayFixture f;
    MacroList macros = f.context().macro().macroList();
    MacroAction move;
    move.id = "m";
    move.type = MacroAction::Move;
    move.webCode = "{x:-20,y:3}";
    move.action = "move";
    move.delay = 40;
    macros[0].actions.insert(1, move);
    f.context().macro().setMacroList(macros);
    f.openEditor(0);
    ASSERT_TRUE(f.overlay);
    EXPECT_EQ(f.overlay->shadeAlpha(), 230);
    QTest::mouseClick(f.list(), Qt::LeftButton, {}, f.list()->cellRect(1).center());
    ui::MoveDialog *dialog = f.list()->moveDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->xField()->text(), "15");
    EXPECT_EQ(dialog->xDirection()->chosen(), 1); // left
    EXPECT_EQ(dialog->yField()->text(), "3");
    EXPECT_EQ(dialog->yDirection()->chosen(), 0); // down
    EXPECT_EQ(dialog->delayField()->text(), "40");

    dialog->yField()->clear();
    QTest::keyClicks(dialog->yField(), "9x9");
    EXPECT_EQ(dialog->yField()->text(), "15");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(f.model().actions()[1].webCode, "{x:-15,y:15}");
}

TEST(MacroOverlay, CellButtonsInsertRemoveAndMoveByDragging) {
    OverlayFixture f;
    f.openEditor(0);
    ui::MacroActionList *list = f.list();
    const QPoint second = list->cellRect(1).center();
    QTest::mouseMove(list, second);
    EXPECT_EQ(list->hovered(), 1);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->insertRect(1, true).center());
    ASSERT_TRUE(list->insertMenu()->isVisible());
    list->insertMenu()->actions()[2]->trigger(); // a pause after the second cell
    list->insertMenu()->hide();
    ASSERT_EQ(f.model().actions().size(), 3);
    EXPECT_EQ(f.model().actions()[2].type, MacroAction::Pause);
    ASSERT_TRUE(list->pauseEditor()->isVisible());
    QTest::keyClicks(list->pauseEditor(), "0");
    QTest::keyClick(list->pauseEditor(), Qt::Key_Return);
    EXPECT_EQ(f.model().actions()[2].delay, 50);

    // Dragging the pause 5 px and onto the first cell puts it first.
    const QPoint from = list->cellRect(2).center();
    QTest::mousePress(list, Qt::LeftButton, {}, from);
    QTest::mouseMove(list, from + QPoint(3, 0));
    QTest::mouseMove(list, list->cellRect(0).center());
    QTest::mouseRelease(list, Qt::LeftButton, {}, list->cellRect(0).center());
    EXPECT_EQ(f.model().actions()[0].type, MacroAction::Pause);

    QTest::mouseMove(list, list->cellRect(0).center());
    QTest::mouseClick(list, Qt::LeftButton, {}, list->removeRect(0).center());
    EXPECT_EQ(f.model().actions().size(), 2);
    // Ctrl+Z brings it back.
    QTest::keyClick(f.overlay, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.model().actions().size(), 3);
}

TEST(MacroOverlay, AWindowThatGoesWhileRecordingLeavesNothingBehind) {
    OverlayFixture f;
    f.createNamed("Gone", 2);
    f.clickRecord();
    f.typeKey(Qt::Key_A, 'a', true, 5);
    QPointer<ui::MacroOverlay> overlay = f.overlay;
    f.window.reset();
    EXPECT_FALSE(overlay);
    // Input elsewhere no longer reaches a recorder: it lands where it was typed.
    QLineEdit other;
    other.show();
    QTest::keyClick(&other, Qt::Key_B);
    spin(100);
    EXPECT_EQ(other.text(), QStringLiteral("b"));
    // Nothing was saved for the unsaved macro, and nothing runs on its behalf.
    EXPECT_EQ(f.context().macro().macroList().size(), 1);
    EXPECT_EQ(f.context().work().pending(), 0);
}

namespace {

// What a window and the session hold: every object under the window, every widget of the
// program, and the objects under the device context.
struct Held {
    qsizetype underWindow;
    qsizetype widgets;
    qsizetype underContext;
    friend bool operator==(const Held &, const Held &) = default;
};

Held heldBy(OverlayFixture &f) {
    return {f.window->findChildren<QObject *>().size(), QApplication::allWidgets().size(),
            f.context().findChildren<QObject *>().size()};
}

void PrintTo(const Held &held, std::ostream *out) {
    *out << "{under the window " << held.underWindow << ", widgets " << held.widgets
         << ", under the context " << held.underContext << "}";
}

} // namespace

// Opened and closed again and again, as a person editing macros does, the creator and the
// editor leave nothing behind once closed: the window and the session hold what they held.
TEST(MacroOverlay, ClosedOverlaysLeaveNothingUnderTheWindowOrTheSession) {
    OverlayFixture f;
    const auto cycle = [&](bool creator) {
        if (creator) {
            f.createNamed("Cycle", 2);
            f.model().insert(0, MacroEditorModel::Insert::Pause);
            f.model().exitWithoutSaving();
        } else {
            f.openEditor(0);
            ASSERT_TRUE(f.overlay);
            f.model().insert(0, MacroEditorModel::Insert::Key); // an undo step and a cell
            f.model().undo();
            // Exit asks whether to save first; leaving without saving closes it.
            QTest::mouseClick(f.overlay->exitButton(), Qt::LeftButton);
            ASSERT_TRUE(f.overlay->exitQuestion());
            auto *leave =
                f.overlay->exitQuestion()->findChild<QPushButton *>(QStringLiteral("directExit"));
            ASSERT_TRUE(leave);
            QTest::mouseClick(leave, Qt::LeftButton);
        }
        ASSERT_TRUE(spinUntil([&] { return !f.overlay; }));
        spin(20); // deferred deletes
    };
    for (const bool creator : {true, false}) {
        cycle(creator); // the first opening fills what is made once per program
        const Held before = heldBy(f);
        for (int i = 0; i < 20; ++i)
            cycle(creator);
        EXPECT_EQ(heldBy(f), before) << (creator ? "creator" : "editor");
    }
}

#ifdef __GLIBC__
// What the overlays hold once closed, in bytes of the heap: after the first openings have made
// what is made once per program (caches of text and style that fill over some thirty), thirty more
// cycles leave the heap where it was (a few hundred bytes a cycle of font and style bookkeeping at
// most). Each overlay used to leave kilobytes of pictures drawn for its own widgets' palettes in
// the picture cache.
TEST(MacroOverlay, ClosedOverlaysGiveTheirMemoryBack) {
    OverlayFixture f;
    const auto cycle = [&](bool creator) {
        if (creator) {
            f.createNamed("Cycle", 2);
            f.model().exitWithoutSaving();
        } else {
            f.openEditor(0);
            ASSERT_TRUE(f.overlay);
            QTest::mouseClick(f.overlay->exitButton(), Qt::LeftButton);
            ASSERT_TRUE(f.overlay->exitQuestion());
            QTest::mouseClick(
                f.overlay->exitQuestion()->findChild<QPushButton *>(QStringLiteral("directExit")),
                Qt::LeftButton);
        }
        ASSERT_TRUE(spinUntil([&] { return !f.overlay; }));
        spin(20);
    };
    const auto heapBytes = [] {
        malloc_trim(0);
        return static_cast<qint64>(mallinfo2().uordblks);
    };
    for (const bool creator : {true, false}) {
        for (int i = 0; i < 30; ++i)
            cycle(creator);
        constexpr int Cycles = 30;
        const qint64 before = heapBytes();
        for (int i = 0; i < Cycles; ++i)
            cycle(creator);
        EXPECT_LT((heapBytes() - before) / Cycles, 512) << (creator ? "creator" : "editor");
    }
}
#endif

namespace {

QWidget *focused() {
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), key, modifiers);
}

// The controls the focus visits from the current one on, pressing `key` until it comes back.
QList<QWidget *> walk(Qt::Key key) {
    QList<QWidget *> visited{focused()};
    for (int i = 0; i < 200; ++i) {
        press(key);
        if (focused() == visited.first())
            return visited;
        visited.append(focused());
    }
    ADD_FAILURE() << "the focus never came back";
    return visited;
}

} // namespace

TEST(MacroOverlay, TabGoesRoundTheEditorOnlyAndTheFocusReturnsToTheOpenerOnEscape) {
    OverlayFixture f;
    auto *behind = new QPushButton(QStringLiteral("Page"), f.window.get());
    behind->setGeometry(10, 10, 80, 30);
    behind->show();
    int pageClicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++pageClicks; });
    behind->setFocus();
    f.openEditor(0);
    ui::MacroActionList *list = f.list();
    EXPECT_EQ(f.overlay->accessibleName(), "Macro editor");
    EXPECT_EQ(f.overlay->focusPolicy(), Qt::NoFocus);
    // The work starts on the first cell.
    EXPECT_EQ(focused(), list->cellControl(0));

    const QList<QWidget *> forward = walk(Qt::Key_Tab);
    for (QWidget *w : forward) {
        EXPECT_TRUE(f.overlay->isAncestorOf(w)) << w->metaObject()->className();
        EXPECT_FALSE(w->accessibleName().isEmpty())
            << w->metaObject()->className() << ' ' << w->objectName().toStdString();
    }
    QList<QWidget *> expected{f.overlay->exitButton(),  f.overlay->renameButton(),
                              f.overlay->resetButton(), f.overlay->saveButton(),
                              f.overlay->delayBox(),    f.overlay->delayField(),
                              list->recordButton()};
    for (int mode : f.model().loopModes())
        expected << f.overlay->loopButton(mode);
    for (int i = 0; i < 3; ++i)
        expected << list->insertControl(i);
    expected << list->cellControl(0) << list->cellControl(1);
    for (QWidget *w : expected) {
        ASSERT_TRUE(w);
        EXPECT_TRUE(forward.contains(w)) << w->accessibleName().toStdString();
    }
    // In the list, the order is the places' order: insert, cell, insert, cell, insert, record.
    // (The walk began on the first cell, so the first insert control came last.)
    QList<QWidget *> ring = forward;
    std::rotate(ring.begin(), ring.begin() + ring.indexOf(list->insertControl(0)), ring.end());
    EXPECT_EQ(ring.mid(0, 6), (QList<QWidget *>{list->insertControl(0), list->cellControl(0),
                                                list->insertControl(1), list->cellControl(1),
                                                list->insertControl(2), list->recordButton()}));
    // Backtab walks the same ring the other way.
    QList<QWidget *> backward = walk(Qt::Key_Backtab);
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(backward, forward);

    // The page behind takes no key, fires no shortcut and keeps no focus.
    QTest::keyClick(behind, Qt::Key_Space);
    EXPECT_EQ(pageClicks, 0);
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F5), f.window.get());
    int shortcuts = 0;
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    press(Qt::Key_F5);
    EXPECT_EQ(shortcuts, 0);
    behind->setFocus();
    EXPECT_TRUE(f.overlay->isAncestorOf(focused()));

    // Escape is Exit: the editor asks whether to save; leaving without saving gives the focus
    // back to the control that opened it.
    press(Qt::Key_Escape);
    ASSERT_TRUE(f.overlay->exitQuestion());
    auto *leave = f.overlay->exitQuestion()->findChild<QPushButton *>("directExit");
    ASSERT_TRUE(leave);
    QTest::keyClick(leave, Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return !f.overlay; }));
    // (The question's window took the activation: the window's own focus is what comes back.)
    EXPECT_EQ(f.window->focusWidget(), behind);
}

TEST(MacroOverlay, EnterAndSpaceWorkTheButtonsAndTheLoopIconsAreRadioButtons) {
    OverlayFixture f;
    f.openEditor(0);
    QToolButton *chosen = f.overlay->loopButton(3);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chosen)->role(), QAccessible::RadioButton);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chosen)->state().checked);
    EXPECT_EQ(f.overlay->renameButton()->accessibleName(), "Rename");

    // Arrows choose the neighbouring mode, as in any radio group.
    chosen->setFocus();
    press(Qt::Key_Right);
    EXPECT_NE(f.model().macro().type, 3);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(focused())->state().checked);
    press(Qt::Key_Left);
    EXPECT_EQ(f.model().macro().type, 3);

    // Enter on the pencil opens the name editor; Escape closes it and returns to the pencil.
    f.overlay->renameButton()->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(f.model().nameEditorOpen());
    EXPECT_FALSE(focused()->accessibleName().isEmpty());
    press(Qt::Key_Escape);
    EXPECT_FALSE(f.model().nameEditorOpen());
    EXPECT_EQ(focused(), f.overlay->renameButton());
    ASSERT_TRUE(f.overlay);

    // Enter on Save saves; Space on Exit then closes.
    f.list()->cellControl(0)->setFocus();
    press(Qt::Key_Delete);
    f.overlay->saveButton()->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return f.context().macro().macroList()[0].actions.size() == 1; }));
    f.overlay->exitButton()->setFocus();
    press(Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return !f.overlay; }));
}

TEST(MacroOverlay, CellsAreEditedReorderedAndInsertedFromTheKeyboard) {
    OverlayFixture f;
    f.openEditor(0);
    ui::MacroActionList *list = f.list();
    EXPECT_EQ(list->cellControl(0)->accessibleName(), "Key J press");
    EXPECT_TRUE(list->cellControl(0)->accessibleDescription().contains("Alt+Up"));
    // The controls lie over the painted cells and let them show through, under the program's
    // style sheet too, which gives plain widgets the page's colour.
    {
        qApp->setStyleSheet(theme::styleSheet());
        const QPoint inside = list->cellRect(0).topLeft() + QPoint(8, 8);
        const QColor seen = list->grab().toImage().pixelColor(inside);
        QWidget *control = list->cellControl(0);
        control->hide();
        EXPECT_EQ(seen, list->grab().toImage().pixelColor(inside));
        control->show();
        qApp->setStyleSheet(QString());
    }

    // Alt+Up takes the release before the press; the focus goes with it.
    list->cellControl(1)->setFocus();
    press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(f.described(), (QStringList{"keyup KeyJ", "keydown KeyJ"}));
    EXPECT_EQ(focused(), list->cellControl(0));
    press(Qt::Key_Up, Qt::AltModifier); // first already: nothing moves
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(f.described(), (QStringList{"keydown KeyJ", "keyup KeyJ"}));
    EXPECT_EQ(focused(), list->cellControl(1));
    // Ctrl+Enter switches press and release; Delete removes and leaves the focus in place.
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(f.described(), (QStringList{"keydown KeyJ", "keydown KeyJ"}));
    press(Qt::Key_Delete);
    EXPECT_EQ(f.described(), (QStringList{"keydown KeyJ"}));
    EXPECT_EQ(focused(), list->cellControl(0));

    // Enter arms the key cell: the next key is its key, Tab included only as a way out.
    press(Qt::Key_Return);
    EXPECT_EQ(f.model().armed(), 0);
    EXPECT_TRUE(focused()->accessibleDescription().startsWith("Press the key"));
    press(Qt::Key_Escape);
    EXPECT_EQ(f.model().actions()[0].webCode, "Escape");
    ASSERT_TRUE(f.overlay); // the armed cell took Escape; the editor stays
    press(Qt::Key_Return);
    press(Qt::Key_Tab);
    EXPECT_FALSE(f.model().armed());
    EXPECT_EQ(f.model().actions()[0].webCode, "Escape");

    // "+" at the end, Enter: the menu, with its first entry ready; its third entry is a pause.
    list->insertControl(1)->setFocus();
    EXPECT_EQ(focused()->accessibleName(), "Insert an action at position 2");
    press(Qt::Key_Return);
    QMenu *menu = list->insertMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->activeAction(), menu->actions()[0]);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_EQ(f.model().actions().size(), 2);
    ASSERT_EQ(focused(), list->pauseEditor());
    QTest::keyClicks(list->pauseEditor(), "120");
    press(Qt::Key_Return);
    EXPECT_EQ(f.model().actions()[1].delay, 120);
    EXPECT_EQ(focused(), list->cellControl(1));
    EXPECT_EQ(focused()->accessibleName(), "Delay 120 ms");
    // Escape in the field leaves the pause as it was, and the editor open.
    press(Qt::Key_Space);
    QTest::keyClicks(list->pauseEditor(), "9");
    press(Qt::Key_Escape);
    EXPECT_EQ(f.model().actions()[1].delay, 120);
    EXPECT_FALSE(list->pauseEditor()->isVisible());
    ASSERT_TRUE(f.overlay);

    // A mouse button cell takes its button from a digit; a move cell opens its dialog.
    f.model().insert(0, MacroEditorModel::Insert::MouseButton);
    list->cellControl(0)->setFocus();
    press(Qt::Key_Return);
    press(Qt::Key_2);
    EXPECT_EQ(f.model().actions()[0].webCode.toInt(), 2);
    EXPECT_EQ(list->cellControl(0)->accessibleName(), "Right Button press");
    f.model().insertMove(0, MoveFields{});
    list->cellControl(0)->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(list->moveDialog());
}

TEST(MacroOverlay, EscapeStopsARecordingFromTheKeyboardAndIsNotRecorded) {
    OverlayFixture f;
    f.createNamed("Keys", 2);
    // The empty list: its one "+" and the record button.
    EXPECT_EQ(focused(), f.list()->insertControl(0));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), f.list()->recordButton());
    EXPECT_FALSE(f.overlay->recordingHint()->isVisible());
    press(Qt::Key_Return);
    ASSERT_TRUE(f.model().recording());
    EXPECT_TRUE(f.overlay->recordingHint()->isVisible());
    EXPECT_TRUE(f.overlay->recordingHint()->text().contains("Esc"));
    // Enter, Space and Tab are keys of the macro now.
    f.typeKey(Qt::Key_Return, '\r', true, 10);
    f.typeKey(Qt::Key_Return, '\r', false, 10);
    f.typeKey(Qt::Key_Tab, '\t', true, 10);
    f.typeKey(Qt::Key_Tab, '\t', false, 10);
    ASSERT_TRUE(f.model().recording());
    f.typeKey(Qt::Key_Escape, 0, true, 10);
    EXPECT_FALSE(f.model().recording());
    f.typeKey(Qt::Key_Escape, 0, false, 10);
    EXPECT_FALSE(f.overlay->recordingHint()->isVisible());
    // (The standard delay stands for the measured pauses.)
    EXPECT_EQ(f.described(), (QStringList{"keydown Enter", "pause 50", "keyup Enter", "pause 50",
                                          "keydown Tab", "pause 50", "keyup Tab"}));
    // The focus stayed on the record button, and the overlay stayed open.
    EXPECT_EQ(focused(), f.list()->recordButton());
    EXPECT_TRUE(f.overlay);
}
