/*
 * Checks the model behind the performance screen against a virtual mouse: sensor switches, polling
 * rate, debounce, scroll direction, sleep, lift-off and lighting. The fixture prepares the mouse's
 * bytes, connects so that the context gets its record, then builds the model on that context.
 * Tests call the model and compare the mouse's configuration bytes and the context's record with
 * what they expect. Writes finish in the background, so results are awaited with spinUntil, and a
 * short spin gives an unwanted write time to show up.
 */
#include "settings/actions/PerformanceScreenModel.h"

#include "context/ContextFixture.h"
#include "protocol/MouseProtocol.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

constexpr int SensorAt = 50 - 8; // configuration payload offsets of the virtual mouse
constexpr int LevelAt = 12 - 8;

struct PerformanceScreen : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse;
    std::unique_ptr<PerformanceScreenModel> model;

    explicit PerformanceScreen(sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable,
                               int sensorFlag = 0) {
        mouse = plugMouse(link);
        // Set before connecting, because the connect's read carries this byte into the context's
        // record, which the model then shows.
        mouse->state().config[SensorAt] = char(sensorFlag);
        locateMouse();
        EXPECT_TRUE(connect());
        model = std::make_unique<PerformanceScreenModel>(context(), Features{});
    }
    // The cast keeps a flag of 0x80 or more from turning negative where char is signed.
    int mouseSensorFlag() const { return quint8(mouse->state().config[SensorAt]); }
};

TEST(PerformanceScreenModel, SensorSwitchesKeepOnlyTheirThreeBits) {
    // 0x31 is 0x10 (ripple) + 0x20 (motion) + 0x01 (angle), so switching angle off leaves 0x30.
    // 0x02 belongs to none of the three switches: it shows as all off and is dropped by the next
    // write, which gives 0x10 and not 0x12.
    const struct {
        int stored;
        bool ripple, angle, motion;
        int toggled;
        int written;
    } cases[] = {
        {0x31, true, true, true, PerformanceScreenModel::AngleSnapping, 0x30},
        {0x02, false, false, false, PerformanceScreenModel::RippleControl, 0x10},
    };
    for (const auto &c : cases) {
        PerformanceScreen s(sim::VirtualMouse::Link::Cable, c.stored);
        EXPECT_EQ(s.model->sensorOn(PerformanceScreenModel::RippleControl), c.ripple);
        EXPECT_EQ(s.model->sensorOn(PerformanceScreenModel::AngleSnapping), c.angle);
        EXPECT_EQ(s.model->sensorOn(PerformanceScreenModel::MotionSync), c.motion);
        s.model->toggleSensor(c.toggled);
        EXPECT_TRUE(spinUntil([&] { return s.mouseSensorFlag() == c.written; })) << c.stored;
        EXPECT_EQ(s.context().mouseConfigInfo()->sensor_flag, c.written);
    }
}

TEST(PerformanceScreenModel, OnTheCableThePollingRateCannotBeChosen) {
    PerformanceScreen wired;
    EXPECT_EQ(wired.model->reportRateChoices(), QStringList{QStringLiteral("1000")});
    const qsizetype before = wired.mouse->receivedReports().size();
    wired.model->chooseReportRate(0);
    spin(50);
    EXPECT_EQ(wired.mouse->receivedReports().size(), before);

    PerformanceScreen receiver(sim::VirtualMouse::Link::Receiver);
    EXPECT_EQ(receiver.model->reportRateChoices().size(), 4);
    // Rate codes start at 1 and buttons at 0, so choosing button 1 below must leave code 2 in the
    // mouse.
    EXPECT_EQ(receiver.model->chosenReportRateButton(), receiver.mouse->reportRateCode() - 1);
    receiver.model->chooseReportRate(1);
    EXPECT_TRUE(spinUntil([&] { return receiver.mouse->reportRateCode() == 2; }));
}

TEST(PerformanceScreenModel, AChangeKeepsTheLevelTheMouseMovedToOnItsOwn) {
    PerformanceScreen s;
    const int contextLevel = s.context().mouseConfigInfo()->dpi_index;
    // The byte counts levels from 1, the context from 0. Index 0 gets level 4 and a higher index
    // gets level 1, so mouse and context disagree either way.
    s.mouse->state().config[LevelAt] = char(contextLevel == 0 ? 4 : 1); // no report sent
    const int mouseLevel = s.mouse->dpiLevel();
    // A write built from the context's record alone would put the old level back on the mouse.
    s.model->setDebounce(12);
    ASSERT_TRUE(spinUntil([&] { return s.context().mouseConfigInfo()->key_respond == 12; }));
    ASSERT_TRUE(spinUntil([&] { return quint8(s.mouse->state().config[51 - 8]) == 12; }));
    EXPECT_EQ(s.mouse->dpiLevel(), mouseLevel);
    EXPECT_EQ(s.context().mouseConfigInfo()->dpi_index, mouseLevel - 1);
}

TEST(PerformanceScreenModel, ASilentReadFallsBackToTheContextsRecord) {
    PerformanceScreen s;
    // The next request (the configuration read) gets no answer.
    s.mouse->faults().dropReplyTo = int(s.mouse->receivedReports().size()) + 1;
    s.model->chooseScrollDirection(1);
    // The explicit limit leaves room for the unanswered read to be given up before the write goes
    // out.
    ASSERT_TRUE(spinUntil([&] { return quint8(s.mouse->state().config[48 - 8]) == 1; }, 5000));
    EXPECT_EQ(s.context().mouseConfigInfo()->scroll_flag, 1);
}

TEST(PerformanceScreenModel, SleepSliderTickAndLiftOffShowTheirRules) {
    PerformanceScreen s;
    // Dragging to 0 already counts as never sleeping, before the release. The release must not
    // store 0 as the remembered time, or unticking would have nothing to return to.
    s.model->dragSleep(0);
    EXPECT_TRUE(s.model->neverSleep());
    s.model->releaseSleep(0);
    EXPECT_EQ(s.model->rememberedSleepMinutes(), 20);
    s.model->setNeverSleepTicked(false);
    EXPECT_EQ(s.model->sleepMinutes(), 20);
    EXPECT_TRUE(spinUntil([&] { return s.context().mouseConfigInfo()->sleep_light == 20; }));

    MouseConfig odd = *s.context().mouseConfigInfo();
    // 3 matches neither lift-off choice, and the model reports that as 0.
    odd.lod_value = 3;
    s.model->show(odd);
    EXPECT_EQ(s.model->liftOffChoice(), 0);
}

} // namespace

namespace {

TEST(LightingModes, EveryMouseGetsTheDefaultSetUnlessListedAndOddValuesHighlightNothing) {
    const lighting::ModeSet &set = lighting::chooseSet(lighting::matchName("T3ORB", "2025"));
    EXPECT_EQ(set.id, lighting::DefaultSetId);
    EXPECT_EQ(set.effects[lighting::effectIndex(set, 6)].labelKey, "turnOffTheLight");
    EXPECT_EQ(lighting::effectIndex(set, 9), -1);
    // The first entry does not match the name, the second matches but its set is not found, so the
    // search goes on to the third. "T3O" matching "t3orb 1" shows that case is ignored.
    EXPECT_EQ(
        lighting::chooseSet(
            "t3orb 1", {{{"Nope"}, "colorMany"}, {{"T3O"}, "missing"}, {{"T3O"}, "singleColor"}})
            .id,
        "singleColor");
    EXPECT_FALSE(lighting::hasLighting("t3orb 1", {{"X"}, {"T3ORB"}}));
}

// With lighting switched on for the test: "Lights Off" of the default set is effect 6, sent at
// once and stored in the whole record; with it off, nothing changes the effect.
TEST(PerformanceScreenModel, ChoosingLightsOffSendsSixOnlyWhenLightingIsBuilt) {
    PerformanceScreen off;
    EXPECT_FALSE(off.model->lightingPanelShown());
    off.model->chooseLightingEffect(6);
    spin(50);
    EXPECT_NE(off.context().mouseConfigInfo()->lighting_effect, 6);

    PerformanceScreen on;
    Features features;
    features.lightMode = true;
    // The fixture's own model was built with lighting off, so a second one with it on shares the
    // same context.
    PerformanceScreenModel model(on.context(), features);
    ASSERT_TRUE(model.lightingPanelShown());
    model.chooseLightingEffect(6);
    EXPECT_TRUE(spinUntil([&] { return on.context().mouseConfigInfo()->lighting_effect == 6; }));
    EXPECT_TRUE(spinUntil([&] { return quint8(on.mouse->state().config[9 - 8]) == 6; }));
}

} // namespace
