// Every screen by keyboard alone: Tab from a screen's first control reaches every control the
// screen shows and comes back round; each stop has a name a screen reader can say; a dialog keeps
// Tab inside it and gives the focus back to the control that opened it.
#include "RootWindow.h"

#include "context/ui/TopBar.h"
#include "keys/actions/ButtonScreenModel.h"
#include "keys/ui/AssignmentPanel.h"
#include "keys/ui/ButtonScreen.h"
#include "keys/ui/CombinationEditor.h"
#include "keys/ui/HotspotMenu.h"
#include "profiles/ui/ProfilePanel.h"
#include "profiles/ui/ProfileRow.h"
#include "settings/ui/SettingsTabButton.h"
#include "settings/ui/SystemRow.h"
#include "settings/ui/SystemScreen.h"
#include "widgets/ConfirmDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace t3orb;
using namespace t3orb::test;

namespace {

using Tab = ButtonScreenModel::Tab;

// The controls a person can reach with Tab inside `root`'s window: shown, enabled, taking Tab.
QList<QWidget *> tabStops(const QWidget *root) {
    QList<QWidget *> stops;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            stops.append(w);
    }
    return stops;
}

// Presses Tab (or Backtab) from the focused control until the focus comes back to it; the
// controls it passed, in order, the first included.
QList<QWidget *> tabRound(Qt::Key key = Qt::Key_Tab, int limit = 800) {
    QList<QWidget *> passed;
    QWidget *const start = QApplication::focusWidget();
    QWidget *at = start;
    while (at && passed.size() < limit) {
        passed.append(at);
        QTest::keyClick(at, key);
        at = QApplication::focusWidget();
        if (at == start)
            return passed;
    }
    ADD_FAILURE() << "Tab did not come back round to where it started";
    return passed;
}

QString describe(const QWidget *w) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->accessibleName());
}

// Every control of the screen is on the round, and each says its name.
void expectRoundReachesAndNames(const QWidget *screen, const QList<QWidget *> &passed) {
    for (QWidget *stop : tabStops(screen)) {
        EXPECT_TRUE(passed.contains(stop))
            << "not reachable by Tab: " << describe(stop).toStdString();
    }
    for (QWidget *w : passed) {
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(spoken);
        EXPECT_FALSE(spoken->text(QAccessible::Name).trimmed().isEmpty())
            << "a focus stop without a name: " << describe(w).toStdString();
    }
}

struct KeyboardWindow : RootWindow {
    explicit KeyboardWindow(Features features = {},
                            sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable)
        : RootWindow(std::move(features), link) {
        root->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }

    ui::ButtonScreen *buttonScreen() {
        root->settingsTabs()->chooseTab(QStringLiteral("mousekey"));
        return qobject_cast<ui::ButtonScreen *>(
            root->settingsTabs()->page(QStringLiteral("mousekey")));
    }
};

TEST(KeyboardWalk, TheHomeScreenAndEveryDeviceTabAreOneRoundOfTab) {
    KeyboardWindow w;
    ui::DeviceCard *card = w.firstCard();
    ASSERT_TRUE(card);
    card->setFocus(Qt::TabFocusReason);
    expectRoundReachesAndNames(w.root.get(), tabRound());

    ASSERT_TRUE(w.openMouse());
    // The profile rows (made when the profiles arrive) follow Import, as on the screen.
    ui::ProfilePanel *profiles = w.root->profilePanel();
    profiles->importButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(profiles->importButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), profiles->rows().value(0));

    for (const QString &key : ui::SettingsTabs::tabKeys()) {
        SCOPED_TRACE(key.toStdString());
        ui::SettingsTabButton *tab = w.root->settingsTabs()->tabButton(key);
        if (!tab || !tab->isVisible())
            continue;
        tab->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab, Qt::Key_Return); // Enter opens the tab as Space does
        ASSERT_EQ(w.context().currentTab(), key);
        const QList<QWidget *> forward = tabRound();
        expectRoundReachesAndNames(w.root.get(), forward);
        // Backtab reaches the same controls. (Not in the mirrored order: a button of the mouse
        // picture opens its menu when Tab lands on it, and Tab goes through that menu first.)
        const QList<QWidget *> backward = tabRound(Qt::Key_Backtab);
        for (QWidget *stop : forward) {
            if (!qobject_cast<ui::HotspotMenu *>(stop->parentWidget())) {
                EXPECT_TRUE(backward.contains(stop)) << describe(stop).toStdString();
            }
        }
    }
}

TEST(KeyboardWalk, TheButtonScreenReadsFromTheTabsIntoTheOpenPageBeforeTheMousePicture) {
    KeyboardWindow w;
    ASSERT_TRUE(w.openMouse());
    ui::ButtonScreen *buttons = w.buttonScreen();
    ASSERT_TRUE(buttons);
    ui::AssignmentPanel *panel = buttons->panel();
    buttons->model().select(2); // the key combination's controls wait for a chosen button
    const QList<Tab> tabs = ButtonScreenModel::tabs();
    for (const Tab tab : tabs) {
        SCOPED_TRACE(int(tab));
        ui::PanelTabButton *title = panel->tabButton(tab);
        title->setFocus(Qt::TabFocusReason);
        QTest::keyClick(title, Qt::Key_Return);
        ASSERT_EQ(buttons->model().currentTab(), tab);
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(title);
        EXPECT_EQ(spoken->role(), QAccessible::PageTab);
        EXPECT_TRUE(spoken->state().selected);
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(panel->tabButton(tabs[(int(tab) + 1) % 6]))
                ->state()
                .selected);

        // From the last tab title, Tab goes into the open page (where it has controls).
        panel->tabButton(tabs.last())->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(panel->page(tab)->isAncestorOf(QApplication::focusWidget()),
                  !tabStops(panel->page(tab)).isEmpty())
            << describe(QApplication::focusWidget()).toStdString();
        expectRoundReachesAndNames(w.root.get(), tabRound());
    }

    // The key combination reads top to bottom: modifiers, the key, clear, Save.
    ui::CombinationEditor *combination = panel->combinationEditor();
    buttons->model().setTab(Tab::Combination);
    QWidget *key = combination->keyField();
    key->setFocus(Qt::TabFocusReason);
    QTest::keyClick(key, Qt::Key_Backtab);
    auto *before = qobject_cast<QPushButton *>(QApplication::focusWidget());
    EXPECT_TRUE(before && before->isCheckable()) << "a modifier comes before the key";
    key->setFocus(Qt::TabFocusReason);
    QTest::keyClick(key, Qt::Key_Tab);
    if (QApplication::focusWidget() == combination->clearButton())
        QTest::keyClick(combination->clearButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), combination->saveButton());
}

TEST(KeyboardWalk, TheFactoryResetQuestionKeepsTabInsideAndGivesTheFocusBack) {
    KeyboardWindow w;
    ASSERT_TRUE(w.openMouse());
    w.root->settingsTabs()->chooseTab(QStringLiteral("mousesetting"));
    auto *system = qobject_cast<ui::SystemScreen *>(
        w.root->settingsTabs()->page(QStringLiteral("mousesetting")));
    ASSERT_TRUE(system);
    QPushButton *reset = system->resetRow()->button();
    reset->setFocus(Qt::TabFocusReason);
    QTest::keyClick(reset, Qt::Key_Return);
    ui::ConfirmDialog *question = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        question = system->resetDialog();
        return question && question->isVisible() && QApplication::focusWidget() &&
               question->isAncestorOf(QApplication::focusWidget());
    }));
    const QList<QWidget *> passed = tabRound();
    for (QWidget *stop : passed)
        EXPECT_TRUE(question->isAncestorOf(stop)) << describe(stop).toStdString();
    expectRoundReachesAndNames(question, passed);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !question->isVisible(); }));
    // The window gives the focus back to the control it kept when it is active again (the
    // offscreen platform has no window manager to make it so by itself).
    EXPECT_EQ(reset->window()->focusWidget(), reset);
}

TEST(KeyboardWalk, TheOfflineOverlayTakesTheKeysWhileItCoversThePage) {
    Features online;
    online.onlineStatus2_4G = true;
    KeyboardWindow w(online, sim::VirtualMouse::Link::Receiver);
    ASSERT_TRUE(w.openMouse());
    QWidget *tab = w.root->settingsTabs()->tabButton(QStringLiteral("mousedpi"));
    tab->setFocus(Qt::TabFocusReason);

    w.mouse->state().online = false;
    w.mouse->sendOnline();
    ASSERT_TRUE(spinUntil([&] { return w.root->overlay()->isVisible(); }));
    QWidget *overlay = w.root->overlay();
    ASSERT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()));
    const QList<QWidget *> passed = tabRound();
    for (QWidget *stop : passed)
        EXPECT_TRUE(overlay->isAncestorOf(stop)) << describe(stop).toStdString();
    QList<QWidget *> backward = tabRound(Qt::Key_Backtab);
    EXPECT_EQ(backward.size(), passed.size());

    w.mouse->state().online = true;
    w.mouse->sendOnline();
    ASSERT_TRUE(spinUntil([&] { return !w.root->overlay()->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), tab);
}

} // namespace
