/*
 * Drives the performance tab as a user would, with mouse clicks and keys on its widgets, and
 * checks what reaches the virtual mouse and the context's record. An input goes from the widget
 * through the screen's model into a write, which the tests await with spinUntil. The opposite
 * direction is covered too: a new language or a record set on the context must show in the
 * widgets. Where nothing may be sent, or a late change could undo a result, a test lets the event
 * loop run for a while before it compares.
 */
#include "SettingsFixture.h"

#include "settings/actions/PerformanceScreenModel.h"
#include "settings/ui/LightingPanel.h"
#include "settings/ui/PerformanceScreen.h"
#include "settings/ui/SwitchRow.h"
#include "settings/ui/UnitSlider.h"
#include "widgets/DropDown.h"
#include "widgets/MarkedSlider.h"
#include "widgets/RadioGroup.h"
#include "widgets/TickBox.h"
#include "widgets/ToggleSwitch.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Link = sim::VirtualMouse::Link;

namespace {

// Offset of the current DPI level (1-based) in the virtual mouse's settings bytes.
constexpr int MouseLevelByte = 12 - 8;

struct PerformanceTab : SettingsFixture {
    // Belongs to the tabs and is valid only as long as they are.
    ui::PerformanceScreen *screen;

    explicit PerformanceTab(Link link = Link::Cable) : SettingsFixture(link) {
        tabs->chooseTab(QStringLiteral("mouseconfig"));
        screen = tabs->performanceScreen();
    }
};

// A change on this screen writes the whole record, and the DPI fields in it come from the
// mouse: a level changed on the mouse itself survives, whether or not the mouse reported it.
TEST(PerformanceScreen, AChangeKeepsTheLevelTheMouseMovedTo) {
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "reported by the mouse" : "not reported");
        PerformanceTab s;
        const int before = s.mouse->dpiLevel();
        if (reported) {
            s.mouse->pressDpiButton();
        } else {
            // Steps to the next level and wraps at the end: with 6 levels, 2 becomes 3 and 6
            // becomes 1. The byte is changed behind the context's back, so only a fresh read can
            // find the new level.
            s.mouse->state().config[MouseLevelByte] = char(before % s.mouse->dpiCount() + 1);
        }
        const int moved = s.mouse->dpiLevel();
        // With a single level the step would lead back to itself and the test would prove nothing.
        ASSERT_NE(moved, before);

        ui::RadioChoice *reverse = s.screen->scrollDirection()->choice(1);
        QTest::mouseClick(reverse, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return s.context().mouseConfigInfo()->scroll_flag == 1; }));
        // The record is already updated here; the wait gives the write, and anything that follows
        // it, time to disturb the level or the chosen button.
        spin(2000);
        EXPECT_EQ(s.mouse->dpiLevel(), moved);
        EXPECT_EQ(s.context().mouseConfigInfo()->dpi_index, moved - 1);
        EXPECT_TRUE(reverse->isChecked());
    }
}

TEST(PerformanceScreen, PollingRateOffersOnlyWhatTheLinkAllows) {
    {
        SCOPED_TRACE("cable: a single 1000 that sends nothing");
        PerformanceTab s(Link::Cable);
        ui::RadioGroup *rates = s.screen->pollingRate();
        EXPECT_EQ(rates->choices(), QStringList{QStringLiteral("1000")});
        EXPECT_EQ(rates->chosen(), 0);
        const int received = int(s.mouse->receivedReports().size());
        // Both ways of choosing are tried on the button that is already chosen; neither may send a
        // report or clear it.
        QTest::mouseClick(rates->choice(0), Qt::LeftButton);
        QTest::keyClick(rates->choice(0), Qt::Key_Space);
        spin(2000);
        EXPECT_EQ(s.mouse->receivedReports().size(), received);
        EXPECT_TRUE(rates->choice(0)->isChecked());
    }
    {
        SCOPED_TRACE("receiver: four rates, the mouse's chosen, a pick is written");
        PerformanceTab s(Link::Receiver);
        ui::RadioGroup *rates = s.screen->pollingRate();
        EXPECT_EQ(rates->count(), 4);
        EXPECT_EQ(rates->chosen(), s.mouse->reportRateCode() - 1);
        // Picks a button that is not chosen, so that a write is due. Buttons count from 0 and the
        // mouse's codes from 1: pick 1 must arrive as code 2.
        const int pick = rates->chosen() == 0 ? 1 : 0;
        QTest::mouseClick(rates->choice(pick), Qt::LeftButton);
        EXPECT_TRUE(spinUntil([&] { return s.mouse->reportRateCode() == pick + 1; }));
        EXPECT_EQ(rates->chosen(), pick);
    }
}

TEST(PerformanceScreen, SwitchesSlidersAndTheLightingListWriteTheirField) {
    PerformanceTab s;
    // Keyboard: Space on a sensor switch, an arrow on the debounce slider.
    ui::ToggleSwitch *motionSync = s.screen->sensorRow(0x20)->toggle();
    motionSync->setFocus(Qt::TabFocusReason);
    QTest::keyClick(motionSync, Qt::Key_Space);
    // Tests the one bit, because the flag also holds the other sensor switches.
    ASSERT_TRUE(spinUntil([&] { return s.context().mouseConfigInfo()->sensor_flag & 0x20; }));
    EXPECT_TRUE(motionSync->isChecked());

    const int debounce = s.screen->model().debounceMs();
    ui::MarkedSlider *slider = s.screen->debounceSlider()->slider();
    // Steps down from 20 or more, so a slider at its upper end still has room to move: 8 becomes
    // 9, 20 becomes 19.
    QTest::keyClick(slider, debounce < 20 ? Qt::Key_Right : Qt::Key_Left);
    const int expected = debounce < 20 ? debounce + 1 : debounce - 1;
    ASSERT_TRUE(spinUntil([&] { return s.context().mouseConfigInfo()->key_respond == expected; }));
    EXPECT_TRUE(s.screen->debounceSlider()->valueText().startsWith(QString::number(expected)));

    // Sleep released at 0 ticks "Never Sleep"; unticking brings back 20 minutes.
    ui::MarkedSlider *sleep = s.screen->sleepSlider()->slider();
    // No move event is sent in between, so the place of the release alone has to bring the value
    // to 0.
    QTest::mousePress(sleep, Qt::LeftButton, {}, sleep->thumbCentre().toPoint());
    QTest::mouseRelease(sleep, Qt::LeftButton, {}, sleep->pointAt(0).toPoint());
    EXPECT_TRUE(s.screen->neverSleepTick()->isChecked());
    QTest::mouseClick(s.screen->neverSleepTick(), Qt::LeftButton);
    EXPECT_FALSE(s.screen->neverSleepTick()->isChecked());
    ASSERT_TRUE(spinUntil([&] { return s.context().mouseConfigInfo()->sleep_light == 20; }));

    // "Lights Off" of the default set is effect 6.
    ui::DropDown *effects = s.screen->lightingPanel()->dropDown();
    QTest::mouseClick(effects, Qt::LeftButton);
    ASSERT_TRUE(effects->isOpen());
    QListWidget *list = effects->list();
    // Seven entries make row 6 the last one. In this set its row number and its effect number are
    // the same.
    ASSERT_EQ(list->count(), 7);
    list->setCurrentRow(6);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(effects->isOpen());
    EXPECT_EQ(effects->shownText(), QStringLiteral("Lights Off"));
    EXPECT_TRUE(spinUntil([&] { return s.mouse->lightingEffect() == 6; }));
}

TEST(PerformanceScreen, FollowsTheLanguageAndTheRecord) {
    PerformanceTab s;
    s.translator.applyLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(s.screen->sensorRow(0x10)->title(), s.translator.t(QStringLiteral("rippleControl")));
    EXPECT_EQ(s.screen->scrollDirection()->choices().value(1),
              s.translator.t(QStringLiteral("reverseDirection")));
    // Guards the check above, which would also pass if both sides had stayed in English.
    EXPECT_NE(s.screen->scrollDirection()->choices().value(1), QStringLiteral("Reverse"));

    MouseConfig record = *s.context().mouseConfigInfo();
    record.sensor_flag = 0x31;
    record.lod_value = 3;
    // Setting the record on the context is enough: the widgets must follow without the tab being
    // chosen again.
    s.context().setMouseConfigInfo(record);
    // 0x31 is 0x10 + 0x20 + 0x01, so the three switches must all be on.
    for (const int bit : {0x10, 0x01, 0x20})
        EXPECT_TRUE(s.screen->sensorRow(bit)->toggle()->isChecked());
    // A lift-off value of 3 fits neither choice. The group then has nothing chosen, and no button
    // may stay checked from the record before.
    EXPECT_EQ(s.screen->liftOff()->chosen(), -1);
    EXPECT_FALSE(s.screen->liftOff()->choice(0)->isChecked());
    EXPECT_FALSE(s.screen->liftOff()->choice(1)->isChecked());
}

} // namespace
