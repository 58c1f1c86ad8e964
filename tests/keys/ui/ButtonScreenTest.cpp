/*
 * Drives the mouse button page with synthetic clicks, hovers, drops and key presses, and checks
 * the outcome in the widgets, in the device context and in the bytes held by the virtual mouse.
 * Each test builds a ButtonTab, which opens the page in the fixture's tab window and offers
 * shorthands for its parts. An assignment updates the context and is written to the mouse; the
 * bytes arrive later, so the tests poll for them with spinUntil. To show that nothing was written,
 * they wait for a while and then compare. Selection, focus, pointer position and the open menu
 * carry over from step to step, so the order within a test matters.
 */
#include "settings/ui/SettingsFixture.h"

#include "keys/actions/ButtonScreenModel.h"
#include "keys/ui/AssignmentPanel.h"
#include "keys/ui/ButtonPicture.h"
#include "keys/ui/ButtonScreen.h"
#include "keys/ui/CombinationEditor.h"
#include "keys/ui/FunctionEntryButton.h"
#include "keys/ui/FunctionListPage.h"
#include "keys/ui/HotspotLabel.h"
#include "keys/ui/HotspotLinks.h"
#include "keys/ui/HotspotMenu.h"
#include "keys/ui/TipListPage.h"
#include "macros/ui/RapidFireTab.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/MouseBodyView.h"
#include "widgets/Toast.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace t3orb;
using namespace t3orb::test;
using Tab = ButtonScreenModel::Tab;
using keys::FunctionTab;

namespace {

struct ButtonTab : SettingsFixture {
    // Borrowed from the tab window: once tabs has been reset, neither this pointer nor the helpers
    // built on it may be used.
    ui::ButtonScreen *screen;

    ButtonTab() {
        tabs->chooseTab(QStringLiteral("mousekey"));
        screen = qobject_cast<ui::ButtonScreen *>(tabs->page(QStringLiteral("mousekey")));
        // gtest's ASSERT_ macros return from the enclosing function and do not compile in a
        // constructor, hence EXPECT_ here.
        EXPECT_TRUE(screen);
        EXPECT_TRUE(screen->isVisible());
    }
    ui::ButtonPicture *picture() { return screen->picture(); }
    ui::HotspotLabel *label(int index) { return picture()->label(index); }
    ui::AssignmentPanel *panel() { return screen->panel(); }
    // Group and entry are zero-based: {1, 0} among the system keys is Play/Pause, {0, 2} among the
    // keyboard keys is C. build() runs before the lookup, so the result does not depend on the
    // page having been filled already.
    ui::FunctionEntryButton *entry(FunctionTab tab, qsizetype group, qsizetype entry) {
        ui::FunctionListPage *page = panel()->functionPage(tab);
        page->build();
        return page->entryButton({group, entry});
    }
    // Runs the event loop briefly after the move, so that the enter handling is done before the
    // caller looks at the menu.
    void hover(QWidget *widget) {
        QTest::mouseMove(widget, widget->rect().center());
        spin(1);
    }
    // Parks the pointer near the bottom left corner of the window and waits 50 ms longer than the
    // menu's grace period. Without that wait the menu could still be open from the previous hover.
    void leave() {
        QTest::mouseMove(tabs.get(), QPoint(5, tabs->height() - 5));
        spin(ui::ButtonPicture::MenuGraceMs + 50);
    }
    QList<int> onMouse(int index) const {
        QList<int> bytes;
        // Each button has four consecutive bytes, so button 3 is read from bytes 12 to 15. The
        // quint8 conversion matters where char is signed: 0xCD would otherwise come out as -51 and
        // never match the expected 205.
        for (int i = 0; i < 4; ++i)
            bytes.append(quint8(mouse->state().buttons[4 * index + i]));
        return bytes;
    }
    // Polls because a write reaches the mouse some time after the click that caused it. It also
    // succeeds at once when the bytes are there already, so it proves a write only if the expected
    // bytes differ from the former ones.
    bool mouseHolds(int index, const QList<int> &bytes) {
        return spinUntil([&] { return onMouse(index) == bytes; });
    }
    QString lastToast() {
        const QList<ui::Toast *> shown = ui::Toast::shownIn(tabs.get());
        // With no toast up this gives an empty string, since last() must not be called on an empty
        // list.
        return shown.isEmpty() ? QString() : shown.last()->text();
    }
    // Drops `data` on a label as a drag from anywhere would.
    static void dropOn(QWidget *target, const QMimeData &data) {
        const QPoint at = target->rect().center();
        // The events go straight to the widget, so no real drag with its own nested loop is
        // started. Enter comes before drop as in Qt itself, where a widget that does not accept
        // the enter is sent no drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A failed ASSERT_ leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Acceptance concerns the event and not the assignment: the left button's label is
        // expected to accept the drop as well, and then to refuse the change with a toast.
        ASSERT_TRUE(drop.isAccepted());
    }
};

TEST(ButtonScreen, ShowsTheFiveHotspotsWhereTheLayoutPutsThem) {
    ButtonTab s;
    ASSERT_EQ(s.picture()->labels().size(), 5);
    ui::MouseBodyView *body = s.picture()->body();
    const QRect box = body->boxRect();
    // The forward label's right edge stands 294 px left of the box's right edge, at top 170.
    ui::HotspotLabel *forward = s.label(4);
    // boxRect() is relative to the label, so it is shifted by the label's position before it is
    // compared with the body's box.
    const QRect forwardBox = forward->boxRect().translated(forward->pos());
    // QRect::right() is left + width - 1, the last column inside; adding 1 gives the outer edge.
    EXPECT_EQ(forwardBox.right() + 1, box.right() + 1 - 294);
    EXPECT_EQ(forwardBox.top(), box.top() + 170);
    ui::HotspotLabel *right = s.label(1);
    EXPECT_EQ(right->boxRect().translated(right->pos()).left(), box.left() + 290);
    EXPECT_EQ(forward->text(), "Forward");
    // Named once; what it does now is its description; a radio button with the chosen one checked.
    EXPECT_EQ(forward->accessibleName(), "Forward");
    EXPECT_EQ(forward->accessibleDescription(), "Forward");

    // Selecting lights the label and its dashes, which run only while the screen shows.
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(s.context().selKeyIndex(), 4);
    EXPECT_TRUE(forward->isSelected());
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(forward);
    EXPECT_EQ(spoken->role(), QAccessible::RadioButton);
    EXPECT_TRUE(spoken->state().checked && spoken->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(s.label(1))->state().checked);
    EXPECT_TRUE(s.picture()->links()->lit().contains(4));
    EXPECT_TRUE(s.picture()->links()->dashesRunning());
    // Switching tabs hides the page without destroying it, so its picture can still be asked about
    // the dashes.
    s.tabs->chooseTab(QStringLiteral("mousedpi"));
    EXPECT_FALSE(s.picture()->links()->dashesRunning());

    // The body turns toward the pointer and back when it leaves.
    s.tabs->chooseTab(QStringLiteral("mousekey"));
    // At height 238 no tilt about x is expected, and at 126 + 100 across a tilt of 10 about y: a
    // sideways offset turns the body about its vertical axis alone.
    QTest::mouseMove(body, box.topLeft() + QPoint(126 + 100, 238));
    EXPECT_NEAR(body->targetTilt().y(), 10, 0.01);
    EXPECT_NEAR(body->targetTilt().x(), 0, 0.01);
    s.leave();
    EXPECT_TRUE(body->targetTilt().isNull());
}

TEST(ButtonScreen, AllAtDefaultTheMenusOfferOnlyDisableAndRestoreAllIsOff) {
    ButtonTab s;
    EXPECT_FALSE(s.picture()->restoreAllButton()->isEnabled());
    // Button 0 is the left one, which cannot be reassigned, so its label opens no menu under the
    // pointer. Checking it first also shows that the menu was closed before the back button opens
    // it.
    s.hover(s.label(0));
    EXPECT_FALSE(s.picture()->menu()->isVisible());
    s.hover(s.label(3));
    ui::HotspotMenu *menu = s.picture()->menu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions(), QList{ButtonScreenModel::MenuAction::Disable});

    // Disabling the back button.
    QTest::mouseClick(menu->button(ButtonScreenModel::MenuAction::Disable), Qt::LeftButton);
    // Disabling keeps the first byte and clears the second: {0x20, 0x08, 0, 0} becomes {0x20, 0,
    // 0, 0}. The context stores the untranslated name "forbidden", while the label and the toast
    // show the translated "Disable".
    EXPECT_TRUE(s.mouseHolds(3, {0x20, 0, 0, 0}));
    EXPECT_EQ(s.context().mouseKeys()[3].keyName, "forbidden");
    EXPECT_EQ(s.label(3)->text(), "Disable");
    EXPECT_TRUE(s.label(3)->isSelected());
    EXPECT_EQ(s.lastToast(), "Configured：Disable");
    EXPECT_TRUE(s.picture()->restoreAllButton()->isEnabled());

    // Its menu now offers the default back, which clears the selection.
    s.leave();
    // The last click left the pointer in the menu. Only after leave() has let that menu close is
    // this a fresh hover, which opens it with the actions that fit the changed button.
    s.hover(s.label(3));
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu->button(ButtonScreenModel::MenuAction::RestoreDefault), Qt::LeftButton);
    EXPECT_TRUE(s.mouseHolds(3, {0x20, 0x08, 0, 0}));
    EXPECT_EQ(s.context().selKeyIndex(), -1);
    EXPECT_FALSE(s.picture()->restoreAllButton()->isEnabled());
}

TEST(ButtonScreen, AChangedButtonWithoutAHotspotIsRestoredByRestoreAll) {
    ButtonTab s;
    MouseKeyList keys = s.context().mouseKeys();
    // Position 6 is the upward scroll direction, while the picture has labels for 0 to 4 only.
    // Restore all therefore has to judge the whole key list and not just the buttons it draws.
    keys[6] = MouseKey{6, 6, "copy", "", 0x10, 0x01, 0x06, 0};
    s.context().setMouseKeys(keys);
    QPushButton *restoreAll = s.picture()->restoreAllButton();
    ASSERT_TRUE(restoreAll->isEnabled());

    QTest::mouseClick(restoreAll, Qt::LeftButton);
    // The dialog does not block: the click above returns while it is open, and the test itself
    // presses the confirm button.
    ui::ConfirmDialog *dialog = s.screen->restoreAllDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->confirmButton()->text(), "Reset");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(s.mouseHolds(6, {0x21, 0x38, 0x01, 0}));
    EXPECT_EQ(s.context().mouseKeys()[6].keyName, "scrollUp");
    EXPECT_FALSE(restoreAll->isEnabled());
}

TEST(ButtonScreen, AClickNeedsASelectedButtonOtherThanTheLeftOne) {
    ButtonTab s;
    // A copy of the bytes of all buttons, against which the two refused clicks below are measured:
    // one with nothing selected, one with the left button selected.
    const QByteArray before = s.mouse->state().buttons;
    ui::FunctionEntryButton *playPause = s.entry(FunctionTab::SystemKeys, 1, 0);
    ASSERT_TRUE(playPause && playPause->isVisible());

    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_EQ(s.lastToast(), s.context().t("keyTip"));
    // Asking for a button shows beside the mouse picture, at the window's top right.
    const ui::Toast *ask = ui::Toast::shownIn(s.tabs.get()).last();
    EXPECT_EQ(ask->geometry().right() + 1, s.tabs->width() - 24);
    QTest::mouseClick(s.label(0), Qt::LeftButton);
    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_EQ(s.lastToast(), "The left button cannot be modified");
    const ui::Toast *refusal = ui::Toast::shownIn(s.tabs.get()).last();
    // The tolerance of one pixel absorbs the rounding of the integer centre and of width() / 2.
    EXPECT_NEAR(refusal->geometry().center().x(), s.tabs->width() / 2, 1); // others stay centred
    // A write would arrive with a delay, so its absence can only be shown by waiting before the
    // bytes are compared.
    spin(1000);
    EXPECT_EQ(s.mouse->state().buttons, before);
    EXPECT_FALSE(playPause->isHighlighted());

    // The same entry now works for the middle button, which shows that the refusals came from the
    // selection and not from the entry.
    QTest::mouseClick(s.label(2), Qt::LeftButton);
    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_TRUE(s.mouseHolds(2, {0x30, 0xCD, 0, 0}));
    EXPECT_EQ(s.lastToast(), "Configured：Play/Pause");
    EXPECT_TRUE(playPause->isHighlighted());
    EXPECT_EQ(s.label(2)->text(), "Play/Pause");
}

TEST(ButtonScreen, ADropOnTheForwardButtonLeavesTheRightButtonSelected) {
    ButtonTab s;
    QTest::mouseClick(s.label(1), Qt::LeftButton);
    QTest::mouseClick(s.panel()->tabButton(Tab::KeyboardKeys), Qt::LeftButton);
    ui::FunctionEntryButton *keyC = s.entry(FunctionTab::KeyboardKeys, 0, 2);
    ASSERT_TRUE(keyC);
    ASSERT_EQ(keyC->text(), "C");
    // The caller owns the object that mimeData() returns. It has to outlive the three drops below,
    // because a drop event keeps only a pointer to it.
    const std::unique_ptr<QMimeData> data(keyC->mimeData());
    ASSERT_TRUE(data->hasFormat("keyCode"));

    ButtonTab::dropOn(s.label(4), *data);
    // The third byte carries the key and the second the modifiers, here none; Ctrl+A, by
    // comparison, is {0x10, 0x01, 0x04, 0}.
    EXPECT_TRUE(s.mouseHolds(4, {0x10, 0, 0x06, 0}));
    EXPECT_EQ(s.context().selKeyIndex(), 1);
    EXPECT_TRUE(s.label(1)->isSelected());
    EXPECT_EQ(s.label(4)->text(), "C");
    EXPECT_EQ(s.lastToast(), "Configured：C");

    // The same drag data lands on any other hotspot.
    ButtonTab::dropOn(s.label(3), *data);
    EXPECT_TRUE(s.mouseHolds(3, {0x10, 0, 0x06, 0}));
    ButtonTab::dropOn(s.label(0), *data);
    EXPECT_EQ(s.lastToast(), "The left button cannot be modified");
}

TEST(ButtonScreen, TheCombinationEditorOnAStoredCombination) {
    ButtonTab s;
    MouseKeyList keys = s.context().mouseKeys();
    // 0x11 combines both Ctrl bits, 0x01 for the left key and 0x10 for the right one. The editor
    // has a single Ctrl button for the two, so the distinction is lost on saving and 0x11 comes
    // back as 0x01.
    keys[2] = MouseKey{2, 2, "CTRL+A", "", 0x10, 0x11, 0x04, 0};
    s.context().setMouseKeys(keys);
    QTest::mouseClick(s.panel()->tabButton(Tab::Combination), Qt::LeftButton);
    ui::CombinationEditor *editor = s.panel()->combinationEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->keyField()->isEnabled()); // nothing selected yet
    EXPECT_FALSE(editor->saveButton()->isEnabled());

    // Selecting a button loads its stored combination into the editor, which was disabled until
    // now.
    QTest::mouseClick(s.label(2), Qt::LeftButton);
    using Modifier = ButtonScreenModel::Modifier;
    EXPECT_TRUE(editor->modifierButton(Modifier::Ctrl)->isChecked());
    EXPECT_FALSE(editor->modifierButton(Modifier::Shift)->isChecked());
    EXPECT_EQ(editor->keyField()->text(), "A");
    EXPECT_EQ(editor->preview()->text(), "Ctrl+A");

    // Saving unchanged writes only the left-hand Ctrl bit.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(s.mouseHolds(2, {0x10, 0x01, 0x04, 0}));
    // The message can appear later than the bytes, so it is polled for as well.
    EXPECT_TRUE(spinUntil([&] { return s.lastToast() == "Key combination saved successfully"; }));

    // Shift alone changes nothing; the keypad comma is ",".
    editor->keyField()->setFocus();
    QTest::keyClick(editor->keyField(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(editor->keyField()->text(), "A");
    QTest::keyClick(editor->keyField(), Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_EQ(editor->keyField()->text(), ",");
    QTest::mouseClick(editor->modifierButton(Modifier::Win), Qt::LeftButton);
    // The preview has a fixed order of modifiers: Ctrl was checked long before Win, yet Win stands
    // first.
    EXPECT_EQ(editor->preview()->text(), "Win+Ctrl+,");
    QTest::mouseClick(editor->clearButton(), Qt::LeftButton);
    // Clearing drops the modifiers and falls back to the key Z instead of leaving the field empty.
    EXPECT_EQ(editor->preview()->text(), "Z");

    // The left button: no save.
    QTest::mouseClick(s.label(0), Qt::LeftButton);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
}

TEST(ButtonScreen, TabsShowTheirTipsAndTheSearchFiltersAfterTyping) {
    ButtonTab s;
    const QList<Tab> tabs = ButtonScreenModel::tabs();
    // The order has to follow ButtonScreenModel::tabs(), because tips[i] is looked for on the page
    // of tabs[i]. A new tab needs its tip at the same position.
    const QStringList tips{"Drag or click a system key to assign it to the target device button",
                           "Drag or click a keyboard key to assign it to the target device button",
                           "Drag or click a command to assign it to the target device button",
                           "Drag or click a macro to assign it to the target device button",
                           s.context().t("fireKeyTip1"),
                           "Select the button to configure first, then assign the key combination"};
    for (int i = 0; i < tabs.size(); ++i) {
        QTest::mouseClick(s.panel()->tabButton(tabs[i]), Qt::LeftButton);
        EXPECT_TRUE(s.panel()->tabButton(tabs[i])->isChosen());
        QWidget *page = s.panel()->page(tabs[i]);
        EXPECT_TRUE(page->isVisible());
        QList<QLabel *> labels = page->findChildren<QLabel *>();
        // A page holds other labels besides its tip, so one with the right text is enough.
        EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [&](QLabel *l) {
            return l->text() == tips[i];
        })) << tips[i].toStdString();
    }
    EXPECT_EQ(s.panel()->listPage(Tab::Macros)->list()->count(), 0);

    QTest::mouseClick(s.panel()->tabButton(Tab::KeyboardKeys), Qt::LeftButton);
    ui::FunctionListPage *keyboard = s.panel()->functionPage(FunctionTab::KeyboardKeys);
    EXPECT_EQ(keyboard->shownGroupCount(), 8);
    // The blank in front is deliberate: it must not keep "Enter" from being found.
    QTest::keyClicks(s.panel()->searchBox(), " Enter");
    // The filter runs some time after the last key press, hence the polling.
    EXPECT_TRUE(spinUntil([&] { return keyboard->shownGroupCount() == 2; }));
    // "Enter" and "Num Enter"; the groups stay folded as they were.
    EXPECT_FALSE(keyboard->heading(4)->isHidden());
    EXPECT_FALSE(keyboard->heading(4)->isExpanded());
    // Unfolding a group while the filter is on reveals only its matches: entry 0 appears and entry
    // 1 stays hidden.
    QTest::mouseClick(keyboard->heading(4), Qt::LeftButton);
    EXPECT_TRUE(keyboard->entryButton({4, 0})->isVisible());
    EXPECT_FALSE(keyboard->entryButton({4, 1})->isVisible());
    s.panel()->searchBox()->clear();
    EXPECT_TRUE(spinUntil([&] { return keyboard->shownGroupCount() == 8; }));
}

TEST(ButtonScreen, EveryThingWorksFromTheKeyboard) {
    ButtonTab s;
    s.label(1)->setFocus(Qt::TabFocusReason);
    // The arrow key moves the focus on to the next label, and Return then selects the label that
    // has it.
    QTest::keyClick(s.label(1), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), s.label(2));
    QTest::keyClick(s.label(2), Qt::Key_Return);
    EXPECT_EQ(s.context().selKeyIndex(), 2);

    ui::FunctionEntryButton *mute = s.entry(FunctionTab::SystemKeys, 1, 1);
    ASSERT_TRUE(SettingsFixture::tabTo(mute, 200));
    QTest::keyClick(mute, Qt::Key_Return);
    // The entry goes to button 2, selected with Return above; moving the focus through the panel
    // has not changed the selection.
    EXPECT_TRUE(s.mouseHolds(2, {0x30, 0xE2, 0, 0}));
    EXPECT_EQ(s.label(2)->accessibleName(), "Middle Button");
    EXPECT_EQ(s.label(2)->accessibleDescription(), "Mute");

    // In the primary key field Ctrl+Z is a key like any other: it names Z and undoes nothing.
    QTest::mouseClick(s.panel()->tabButton(Tab::Combination), Qt::LeftButton);
    ui::KeyCaptureField *field = s.panel()->combinationEditor()->keyField();
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(field->text(), "A");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "Z");
    spin(300);
    // Mute must still be there after the wait, as an undo would have written the old bytes by now.
    // The parentheses around the list keep the preprocessor from splitting it at its commas.
    EXPECT_EQ(s.onMouse(2), (QList<int>{0x30, 0xE2, 0, 0}));

    // Elsewhere on the screen Ctrl+Z puts the former assignment back.
    s.label(2)->setFocus(Qt::TabFocusReason);
    // The focus has to be outside the capture field for the shortcut to mean undo. Mute was the
    // one assignment made in this test, so button 2 returns to its default {0x20, 0x04, 0, 0}.
    QTest::keyClick(s.label(2), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(s.mouseHolds(2, {0x20, 0x04, 0, 0}));
    EXPECT_EQ(s.label(2)->text(), "Middle Button");
}

// A menu action chosen from the keyboard keeps the focus on its hotspot: the menu closes under
// it, and Qt would hand the focus to the next hotspot, lit up with its menu open.
TEST(ButtonScreen, AMenuActionLeavesTheOtherHotspotsAsTheyWere) {
    ButtonTab s;
    s.label(3)->setFocus(Qt::TabFocusReason);
    ui::HotspotMenu *menu = s.picture()->menu();
    // Focus arriving by Tab opens the menu just as a hover does; no pointer is involved here.
    ASSERT_TRUE(menu->isVisible());
    QPushButton *disable = menu->button(ButtonScreenModel::MenuAction::Disable);
    ASSERT_TRUE(SettingsFixture::tabTo(disable, 3));
    QTest::keyClick(disable, Qt::Key_Space);
    EXPECT_TRUE(s.mouseHolds(3, {0x20, 0, 0, 0}));
    EXPECT_EQ(QApplication::focusWidget(), s.label(3));
    EXPECT_FALSE(menu->isVisible());
    for (ui::HotspotLabel *label : s.picture()->labels()) {
        // Only label 3 may be selected, and none may be hot, not even label 3, although it has the
        // focus again.
        EXPECT_EQ(label->isSelected(), label->index() == 3) << label->index();
        EXPECT_FALSE(label->isHot()) << label->index();
    }

    // A click on a menu entry takes no focus into the menu, so none comes out of it.
    s.leave();
    s.hover(s.label(2));
    QTest::mouseClick(menu->button(ButtonScreenModel::MenuAction::Disable), Qt::LeftButton);
    EXPECT_TRUE(s.mouseHolds(2, {0x20, 0, 0, 0}));
    // Label 3 still had the focus from the first part, so it is the one that could light up again
    // when the menu closes.
    EXPECT_FALSE(s.label(3)->isHot());
    EXPECT_FALSE(s.label(4)->isHot());
}

// A Save that is off while it writes keeps the focus in its panel, instead of handing it to the
// first hotspot, which would look selected beside the one that is.
TEST(ButtonScreen, ASaveKeepsTheFocusOffTheHotspots) {
    // open brings up a page of the panel and returns its Save button, which the loop below then
    // presses.
    struct Case {
        const char *what;
        std::function<QPushButton *(ButtonTab &)> open;
    };
    const QList<Case> cases{
        {"a key combination",
         [](ButtonTab &s) {
             QTest::mouseClick(s.panel()->tabButton(Tab::Combination), Qt::LeftButton);
             return s.panel()->combinationEditor()->saveButton();
         }},
        {"rapid fire",
         [](ButtonTab &s) {
             auto *tab = new ui::RapidFireTab(s.context());
             // The page is installed before its tab is chosen, so that the click shows it and its
             // Save button is visible.
             s.panel()->setTabPage(Tab::RapidFire, tab);
             QTest::mouseClick(s.panel()->tabButton(Tab::RapidFire), Qt::LeftButton);
             return tab->saveButton();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window and mouse for each case, so that neither focus and selection nor written
        // bytes leak into the next one.
        ButtonTab s;
        // This has to come before open: the combination editor keeps Save disabled while no button
        // is selected.
        QTest::mouseClick(s.label(1), Qt::LeftButton);
        QPushButton *save = c.open(s);
        ASSERT_TRUE(save->isVisible() && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        // The two pages write different bytes, so any departure from the right button's default
        // counts as the write having arrived.
        EXPECT_TRUE(spinUntil([&] { return s.onMouse(1) != QList<int>{0x20, 0x02, 0, 0}; }));
        // Save is disabled during the write, which is when Qt would move the focus elsewhere. The
        // focus is judged only once Save is enabled again.
        ASSERT_TRUE(spinUntil([&] { return save->isEnabled(); }));
        // The focus stays with the panel the user worked in.
        EXPECT_TRUE(s.panel()->isAncestorOf(QApplication::focusWidget()));
        for (ui::HotspotLabel *label : s.picture()->labels()) {
            EXPECT_EQ(label->isSelected(), label->index() == 1) << label->index();
            // Label 1 was clicked, so whether it is hot is left open.
            if (label->index() != 1) {
                EXPECT_FALSE(label->isHot()) << label->index();
            }
        }
    }
}

// The screen goes away while its writes are still on their way to a slow mouse: they finish
// without it and nothing that comes later reaches it.
TEST(ButtonScreen, LeavingInTheMiddleOfAWriteLeavesNothingBehind) {
    struct Case {
        const char *what;
        std::function<void(ButtonTab &)> change;
    };
    const QList<Case> cases{
        {"a click",
         [](ButtonTab &s) {
             QTest::mouseClick(s.label(4), Qt::LeftButton);
             QTest::mouseClick(s.entry(FunctionTab::SystemKeys, 1, 0), Qt::LeftButton);
         }},
        {"a combination save",
         [](ButtonTab &s) {
             QTest::mouseClick(s.label(4), Qt::LeftButton);
             QTest::mouseClick(s.panel()->tabButton(Tab::Combination), Qt::LeftButton);
             QTest::mouseClick(s.panel()->combinationEditor()->saveButton(), Qt::LeftButton);
         }},
        {"a pending search", [](ButtonTab &s) {
             QTest::mouseClick(s.label(4), Qt::LeftButton);
             // The click follows the typing without a pause, so the delayed filter has not run
             // yet: the entry is still shown, and the search is still pending when the window is
             // destroyed.
             QTest::keyClicks(s.panel()->searchBox(), "co");
             QTest::mouseClick(s.entry(FunctionTab::SystemKeys, 1, 0), Qt::LeftButton);
         }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ButtonTab s;
        // The latency keeps the write under way while the window is destroyed; with a fast mouse
        // it might be finished by then.
        s.mouse->setLatencyMs(300);
        c.change(s);
        // Destroys the window together with the screen. What follows uses only the mouse, the
        // context and the translator, which belong to the fixture and live on.
        s.tabs.reset();
        // The write goes on without the screen and reaches the mouse.
        const QList<int> forward{0x20, 0x10, 0, 0};
        // forward holds the default bytes of button 4, so any other value means that the write has
        // arrived.
        EXPECT_TRUE(spinUntil([&] { return s.onMouse(4) != forward; }));
        // Ten times the latency, so that late replies and timers have their chance to run.
        spin(3000);
        // Changes to the keys, the selection and the language are what a living screen reacts to.
        // A connection that outlived it would now reach destroyed widgets; no check follows, the
        // test passes by running through.
        MouseKeyList keys = s.context().mouseKeys();
        keys[3].code1 = 0x10;
        s.context().setMouseKeys(keys);
        s.context().setSelKeyIndex(2);
        s.translator.applyLanguage(QStringLiteral("de_DE"));
        spin(1000);
    }
}

} // namespace
