/*
 * Runs the whole root view against a virtual mouse and checks which screens exist after each
 * event. A test opens the mouse from its card, then clicks, unplugs or changes the mouse and waits
 * in the event loop until the view has followed. The restart count of the session host tells plain
 * navigation, which keeps the session, from events that begin a new one. The fixture's destructor
 * adds a check to each test: the mouse must have received no malformed frame.
 */
#include "RootWindow.h"

#include "context/AppSession.h"
#include "context/DeviceContext.h"
#include "context/actions/RootScreenModel.h"
#include "context/ui/OfflineOverlay.h"
#include "context/ui/TopBar.h"
#include "home/ui/DeviceCard.h"
#include "home/ui/DeviceChooserDialog.h"
#include "home/ui/HomeScreen.h"
#include "i18n/Translator.h"
#include "keys/actions/ButtonScreenModel.h"
#include "keys/ui/AssignmentPanel.h"
#include "keys/ui/ButtonScreen.h"
#include "macros/MacroStore.h"
#include "macros/ui/MacroOverlay.h"
#include "macros/ui/MacroRow.h"

#include "macros/ui/MacroTab.h"
#include "macros/ui/RapidFireTab.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "profiles/ui/ProfilePanel.h"
#include "profiles/ui/ProfileRow.h"
#include "settings/ui/SettingsTabs.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"
#include <QPushButton>

#include "settings/actions/SettingsWrites.h"
#include "support/EventLoop.h"
#include "support/SimulatedTime.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

using Window = RootWindow;

TEST(RootView, TheCardOpensTheMouseOnTheDpiScreenAndTheBackArrowReturnsHome) {
    Window w;
    ASSERT_TRUE(w.openMouse());
    EXPECT_EQ(w.root->homeScreen(), nullptr) << "the home screen goes with its listeners";
    ui::ProfilePanel *profiles = w.root->profilePanel();
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->titleLabel()->text(), QStringLiteral("T3ORB"));
    ASSERT_EQ(profiles->rows().size(), 1);
    EXPECT_EQ(profiles->rows().first()->name(), QStringLiteral("Onboard Profile"));
    w.root->settingsTabs()->chooseTab(QStringLiteral("mousedpi"));
    EXPECT_EQ(w.context().currentTab(), QStringLiteral("mousedpi"));
    // The two sides count differently: index 0 of the configuration is value 1 of the virtual
    // mouse.
    EXPECT_EQ(w.context().mouseConfigInfo()->dpiValue(0), w.mouse->dpiValue(1));

    QTest::mouseClick(w.root->topBar()->backButton(), Qt::LeftButton);
    // The home screen is built anew on the way back, so the test waits for the pointer to be set
    // again before looking at what was torn down.
    ASSERT_TRUE(spinUntil([&] { return w.root->homeScreen() != nullptr; }));
    EXPECT_EQ(w.root->settingsTabs(), nullptr);
    EXPECT_FALSE(w.context().deviceStatus());
    EXPECT_EQ(w.sessions->restarts(), 0) << "going home is no restart";
    EXPECT_NE(w.firstCard(), nullptr);
}

TEST(RootView, TheCardsShimmerOnlyWhileTheyCanBeSeen) {
    Window w;
    ui::DeviceCard *card = w.firstCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->shimmerRunning());
    // Hiding the root view stands for the window leaving the screen. The card itself is never
    // touched, so the shimmer must follow the visibility of its parents.
    w.root->hide(); // minimised or in the tray
    EXPECT_FALSE(card->shimmerRunning());
    w.root->show();
    EXPECT_TRUE(card->shimmerRunning());
}

TEST(RootView, AddNewDeviceGrantsTheMousePickedInTheChooser) {
    Window w;
    w.backend.unplug(w.mouse.get());
    // Unplugging and plugging in each restart the session. Waiting for the first restart before
    // plugging in again keeps the two apart, so the later wait for more than one restart cannot be
    // met by the unplugging.
    ASSERT_TRUE(spinUntil([&] { return w.sessions->restarts() > 0 && w.root->homeScreen(); }));
    w.backend.plug(w.mouse, /*granted=*/false);
    ASSERT_TRUE(spinUntil([&] { return w.sessions->restarts() > 1 && w.root->homeScreen(); }));
    // An empty list right after the restart would prove little, so the event loop runs a while to
    // let a card appear if one were going to.
    spin(100);
    ASSERT_TRUE(w.root->homeScreen()->cards().isEmpty()) << "nothing granted, nothing listed";
    // Has to be set before the add button is clicked, because that click is what asks for a
    // chooser.
    w.backend.setChooser(ui::dialogChooser(w.root.get(), w.translator));

    QTest::mouseClick(w.root->homeScreen()->addButton(), Qt::LeftButton);
    ui::DeviceChooserDialog *chooser = nullptr;
    // The dialog is created some time after the click, so each poll searches for it again instead
    // of keeping one early result.
    ASSERT_TRUE(spinUntil([&] {
        chooser = w.root->findChild<ui::DeviceChooserDialog *>();
        return chooser && chooser->isVisible();
    }));
    ASSERT_EQ(chooser->picked().size(), 1) << "the one candidate comes ticked";
    QTest::mouseClick(chooser->confirmButton(), Qt::LeftButton);
    // firstCard waits for the list to fill, so this also covers the time between granting the
    // mouse and its card appearing.
    EXPECT_NE(w.firstCard(), nullptr);
}

TEST(RootView, UnpluggingTheMouseRebuildsTheScreensOnAFreshSession) {
    Window w;
    ASSERT_TRUE(w.openMouse());
    w.backend.unplug(w.mouse.get());
    ASSERT_TRUE(spinUntil([&] { return w.sessions->restarts() > 0 && w.root->homeScreen(); }));
    EXPECT_EQ(w.root->settingsTabs(), nullptr);
    // The new home screen starts without cards, so the time spent here is what gives the emptiness
    // below its meaning: the unplugged mouse must not come back.
    spin(1000);
    EXPECT_TRUE(w.root->homeScreen()->cards().isEmpty());
}

TEST(RootView, TheOfflineOverlayCoversTheReceiverMouseAndItsButtonStartsAfresh) {
    Features online;
    online.onlineStatus2_4G = true;
    Window w(online, sim::VirtualMouse::Link::Receiver);
    ASSERT_TRUE(w.openMouse());
    EXPECT_FALSE(w.root->overlay()->isVisible());

    // Changing the state alone tells the program nothing; sendOnline is the report that makes it
    // look.
    w.mouse->state().online = false;
    w.mouse->sendOnline();
    ASSERT_TRUE(spinUntil([&] { return w.root->overlay()->isVisible(); }));
    EXPECT_EQ(w.root->overlay()->geometry(), w.root->rect());

    QTest::mouseClick(w.root->overlay()->backButton(), Qt::LeftButton);
    // Exactly one restart, unlike the back arrow of the top bar, which goes home with none.
    ASSERT_TRUE(spinUntil([&] { return w.sessions->restarts() == 1 && w.root->homeScreen(); }));
    EXPECT_FALSE(w.root->overlay()->isVisible());
}

TEST(RootView, LeavingTheDeviceScreensDuringASlowWriteLeavesNothingThatTouchesThem) {
    Window w;
    ASSERT_TRUE(w.openMouse());
    // Set only after the mouse is open, so that opening stays quick and just the write below is
    // slow enough to be overtaken by the click on the back arrow.
    w.mouse->setLatencyMs(400);
    MouseConfig changed = *w.context().mouseConfigInfo();
    changed.setDpiValue(0, 1000);
    writeMouseConfig(w.context(), changed);
    // A profile switch is under way too.
    w.root->profilePanel()->model().create(QStringLiteral("Work"));
    // Row 0 is the onboard profile and row 1 the one just created, so this click asks for a switch
    // to another profile.
    QTest::mouseClick(w.root->profilePanel()->rows().at(1), Qt::LeftButton);
    // Without this check the test could pass with the switch already over, and leaving the screens
    // would then interrupt nothing.
    ASSERT_TRUE(w.root->profilePanel()->model().busy());
    QTest::mouseClick(w.root->topBar()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return w.root->homeScreen() != nullptr; }));
    // Much longer than the 400 ms latency, so late replies arrive while the home screen is up. A
    // callback still holding a destroyed screen would show itself here.
    spin(3000); // the write ends against screens that are gone
    EXPECT_NE(w.root->homeScreen(), nullptr);
}

} // namespace

TEST(RootView, TheButtonScreenShowsTheMacroTabsAndTheSearchFiltersTheMacros) {
    Window w;
    ASSERT_TRUE(w.openMouse());
    w.root->settingsTabs()->chooseTab(QStringLiteral("mousekey"));
    auto *buttons =
        qobject_cast<ui::ButtonScreen *>(w.root->settingsTabs()->page(QStringLiteral("mousekey")));
    ASSERT_TRUE(buttons);
    using Tab = ButtonScreenModel::Tab;
    EXPECT_TRUE(qobject_cast<ui::RapidFireTab *>(buttons->panel()->page(Tab::RapidFire)));
    auto *macros = qobject_cast<ui::MacroTab *>(buttons->panel()->page(Tab::Macros));
    ASSERT_TRUE(macros);
    // Puts the list straight into the context; the tab follows it without a reload, so both rows
    // can be counted on the next line.
    w.context().macro().setMacroList(MacroList{Macro{QStringLiteral("Jump"), 2, {}, {}, {}, {}},
                                               Macro{QStringLiteral("Reload"), 2, {}, {}, {}, {}}});
    ASSERT_EQ(macros->rows().size(), 2);

    // Upper case on purpose: "JU" has to match "Jump" whatever the case, while "Reload" contains
    // no such letters and drops out.
    QTest::keyClicks(buttons->panel()->searchBox(), QStringLiteral("JU"));
    // The search rests 200 ms first, on the session's clock.
    const qint64 typed = w.time.now();
    EXPECT_TRUE(spinUntil([&] { return macros->rows().size() == 1; }));
    // The start time is read after the last letter, and the comparison is exact because the
    // simulated clock, not real time, drives the delay.
    EXPECT_EQ(w.time.now() - typed, ButtonScreenModel::SearchDelayMs);
    EXPECT_EQ(macros->rows().first()->look().name, QStringLiteral("Jump"));

    // Create and the edit icon open the overlay over the whole window, one at a time.
    emit macros->createRequested();
    auto *creator = w.root->window()->findChild<ui::MacroOverlay *>();
    ASSERT_TRUE(creator);
    EXPECT_EQ(creator->geometry(), w.root->window()->rect());
    // The overlay must be gone, not merely hidden, before the edit request: findChild also finds
    // hidden children, so a leftover creator would satisfy the last check by itself.
    creator->exitButton()->click(); // nothing named yet: it closes without a question
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !w.root->window()->findChild<ui::MacroOverlay *>(); }));
    emit macros->editRequested(1);
    EXPECT_TRUE(w.root->window()->findChild<ui::MacroOverlay *>());
}
