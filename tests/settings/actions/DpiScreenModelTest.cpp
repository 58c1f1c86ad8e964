#include "settings/actions/DpiScreenModel.h"

#include "context/ContextFixture.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "settings/actions/FactoryReset.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// A connected virtual mouse with the DPI screen's model on its context.
struct DpiScreen : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    std::unique_ptr<DpiScreenModel> model;

    DpiScreen() {
        locateMouse();
        EXPECT_TRUE(connect());
        model = std::make_unique<DpiScreenModel>(context());
    }

    // The write is started, not awaited: wait until the mouse holds what it should.
    bool mouseHas(int level1, int value, int currentLevel1) {
        return spinUntil(
            [&] { return mouse->dpiValue(level1) == value && mouse->dpiLevel() == currentLevel1; });
    }
    std::optional<MouseConfig> storedConfig() {
        return profileDefaultConfig(context().profile().profiles()[context().profileIndex()]);
    }
};

TEST(DpiScreenModel, ShowsWhatTheMouseHoldsOnceConnected) {
    DpiScreen s;
    EXPECT_EQ(s.model->cardCount(), s.mouse->dpiCount());
    EXPECT_EQ(s.model->currentLevel(), s.mouse->dpiLevel() - 1);
    EXPECT_EQ(s.model->liveValue(), s.mouse->dpiValue(s.mouse->dpiLevel()));
    EXPECT_FALSE(s.context().dpiSyncData());
}

TEST(DpiScreenModel, ATypedValueIsRoundedAndReachesContextProfileAndMouse) {
    DpiScreen s;
    s.model->focusField(3);
    EXPECT_EQ(s.model->currentLevel(), 3);
    s.model->typeField(3, QStringLiteral("1225"));
    s.model->typeField(3, QString()); // a cleared field keeps the last number
    s.model->typeField(3, QStringLiteral("12x"));
    s.model->commitField();

    EXPECT_EQ(s.model->fieldText(3), QStringLiteral("1250"));
    ASSERT_TRUE(s.mouseHas(4, 1250, 4));
    EXPECT_EQ(s.context().mouseConfigInfo()->dpi4_value, 1250);
    EXPECT_EQ(s.context().mouseConfigInfo()->dpi_index, 3);
    ASSERT_TRUE(s.storedConfig());
    EXPECT_EQ(s.storedConfig()->dpi4_value, 1250);
}

TEST(DpiScreenModel, ReleasingAnotherLevelsSliderMakesItCurrentWithItsValue) {
    DpiScreen s;
    const int before = s.model->currentLevel();
    ASSERT_NE(before, 0);
    s.model->startDrag(0);
    s.model->dragTo(0, 12.5);
    EXPECT_EQ(s.model->currentLevel(), before); // nothing changes until release
    EXPECT_EQ(s.model->sliderValue(0), 2400);
    s.model->clickCard(0); // the click that ends a drag does not select
    EXPECT_EQ(s.model->currentLevel(), before);
    s.model->releaseDrag(0);
    EXPECT_EQ(s.model->currentLevel(), 0);
    EXPECT_TRUE(s.mouseHas(1, 2400, 1));
}

TEST(DpiScreenModel, RereadsRecordsAndFollowsTheMouseWithoutWriting) {
    DpiScreen s;
    MouseConfig record = *s.context().mouseConfigInfo();
    const int level4 = s.model->levels()[3].value.value_or(-1);
    record.dpi_index = 5;
    record.dpi_count = 3;
    record.dpi4_value = 0;
    s.model->reread(record);
    EXPECT_EQ(s.model->cardCount(), 3);
    EXPECT_EQ(s.model->currentLevel(), 2);
    EXPECT_EQ(s.model->levels()[3].value, level4);

    // Nonsense from a mouse stays inside the lists.
    record.dpi_index = 200;
    record.dpi_count = -3;
    s.model->reread(record);
    EXPECT_EQ(s.model->cardCount(), 1);
    EXPECT_EQ(s.model->currentLevel(), 0);

    const qsizetype framesBefore = s.mouse->receivedReports().size();
    s.mouse->pressDpiButton();
    ASSERT_TRUE(spinUntil([&] { return s.model->currentLevel() == s.mouse->dpiLevel() - 1; }));
    spin(50);
    EXPECT_EQ(s.mouse->receivedReports().size(), framesBefore);
}

TEST(DpiScreenModel, LevelCountAndDefaultsWriteOneRecord) {
    DpiScreen s;
    s.model->selectLevel(4);
    s.model->setLevelCount(3);
    EXPECT_EQ(s.model->currentLevel(), 2);
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiCount() == 3 && s.mouse->dpiLevel() == 3; }));

    s.model->commit(5, 9000);
    s.model->restoreDefaults();
    EXPECT_EQ(s.model->cardCount(), 6);
    EXPECT_EQ(s.model->currentLevel(), 1);
    EXPECT_EQ(s.model->liveValue(), 1600);
    ASSERT_TRUE(s.mouseHas(6, 26000, 2));
    EXPECT_EQ(s.mouse->dpiCount(), 6);
    EXPECT_EQ(s.context().mouseConfigInfo()->dpi_flag, 6);
}

// Arrow keys on a slider: one step per press from what the slider shows, with a commit's
// rounding and limits; a press that changes nothing sends nothing.
TEST(DpiScreenModel, KeyboardStepsCommitOneStepEach) {
    DpiScreen s;
    const int other = s.model->currentLevel() == 0 ? 1 : 0;
    const int before = s.model->sliderValue(other);
    s.model->stepLevel(other, +1);
    EXPECT_EQ(s.model->currentLevel(), other); // stepping a level makes it current, like a drag
    ASSERT_TRUE(s.mouseHas(other + 1, before + 50, other + 1));

    struct Case {
        int from;
        int steps;
        int stored;
    };
    const QList<Case> cases{
        {1625, +1, 1700},   // off the step: one step on, then to the step (halves up)
        {1625, -1, 1600},   //
        {26000, +1, 26000}, // held at the maximum
        {200, -1, 200},     // held at the minimum
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        MouseConfig record = *s.context().mouseConfigInfo();
        record.setDpiValue(other, c.from);
        s.model->reread(record);
        s.model->selectLevel(other);
        spin(200);
        const auto writes = s.mouse->receivedReports().size();
        s.model->stepLevel(other, c.steps);
        EXPECT_EQ(s.model->levels()[other].value, c.stored);
        spin(200);
        EXPECT_EQ(s.mouse->receivedReports().size() > writes, c.stored != c.from);
    }
    // While its slider is dragged, a level takes no steps.
    s.model->startDrag(other);
    s.model->stepLevel(other, +1);
    EXPECT_EQ(s.model->levels()[other].value, 200);
}

// A screen made while the mouse is still being read has no record to show yet; whatever record
// arrives or replaces it later (the connect's read, a profile switch) is what it must show and
// build its next write from.
TEST(DpiScreenModel, ShowsEveryRecordThatArrivesAfterItWasMade) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    mouse->setDpiValue(2, 1750); // level 2 is the current one
    f.locateMouse();
    DpiScreenModel model(f.context());
    f.context().setCurrentTab(QStringLiteral("mousedpi"));
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(model.levels()[1].value, 1750);
    EXPECT_EQ(model.liveValue(), 1750);

    ProfilePanelModel panel(f.context());
    f.context().profile().createProfile(QStringLiteral("Second"), 0);
    MouseConfig second = *f.context().mouseConfigInfo();
    second.setDpiValue(1, 3000);
    f.context().profile().updateMouseConfig(1, second);
    ASSERT_TRUE(run(panel.switchTo(1)));
    EXPECT_EQ(model.levels()[1].value, 3000);
    EXPECT_EQ(model.liveValue(), 3000);

    // The next edit starts from the profile now active, not from the levels shown before.
    model.commit(0, 900);
    ASSERT_TRUE(spinUntil([&] { return mouse->dpiValue(1) == 900; }));
    EXPECT_EQ(mouse->dpiValue(2), 3000);
    EXPECT_EQ(f.context().mouseConfigInfo()->dpi2_value, 3000);
}

// A factory reset replaces the record too.
TEST(DpiScreenModel, ShowsTheFactoryRecordAfterAReset) {
    DpiScreen s;
    s.model->commit(1, 5000);
    ASSERT_TRUE(s.mouseHas(2, 5000, 2));
    run(restoreFactorySettings(s.context(), s.context().connectedMouse()));
    EXPECT_EQ(s.model->levels()[1].value, 1600);
    EXPECT_EQ(s.model->liveValue(), 1600);
}

TEST(DpiScreenModel, WithoutAMouseEditsChangeOnlyTheScreen) {
    ContextFixture f;
    DpiScreenModel model(f.context());
    EXPECT_EQ(model.cardCount(), 6); // the initial layout before any mouse
    EXPECT_EQ(model.currentLevel(), 1);
    model.commit(2, 3333);
    EXPECT_EQ(model.levels()[2].value, 3350);
    EXPECT_FALSE(f.context().mouseConfigInfo());
    model.restoreDefaults(); // no layout from a mouse yet: nothing happens
    EXPECT_EQ(model.levels()[2].value, 3350);
}

} // namespace
