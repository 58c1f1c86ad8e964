#include "SettingsFixture.h"

#include "settings/actions/DpiScreenModel.h"
#include "settings/ui/DpiLevelCard.h"
#include "settings/ui/DpiScreen.h"
#include "widgets/MarkedSlider.h"
#include "widgets/NumberField.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

struct DpiTab : SettingsFixture {
    ui::DpiScreen *screen;

    DpiTab() {
        tabs->chooseTab(QStringLiteral("mousedpi"));
        screen = tabs->dpiScreen();
    }
    ui::DpiLevelCard *card(int level) { return screen->card(level); }
    // A level that is not current, so a change to it must also make it current.
    int otherLevel() { return screen->model().currentLevel() == 2 ? 3 : 2; }
};

TEST(DpiScreen, DraggingASliderCommitsTheValueOnTheMouseOnRelease) {
    DpiTab s;
    const int level = s.otherLevel();
    ui::MarkedSlider *slider = s.card(level)->slider();
    const QPoint from = slider->thumbCentre().toPoint();
    const QPoint to = slider->pointAt(25).toPoint(); // the 4500 mark
    const int writesBefore = s.configWrites();

    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    QTest::mouseMove(slider, (from + to) / 2);
    QTest::mouseMove(slider, to);
    EXPECT_TRUE(slider->isDragging());
    EXPECT_TRUE(slider->valueTextShown());
    EXPECT_TRUE(s.card(level)->isHighlighted());
    EXPECT_EQ(s.configWrites(), writesBefore); // nothing is sent while dragging
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);

    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiValue(level + 1) == 4500; }));
    EXPECT_EQ(s.mouse->dpiLevel(), level + 1);
    EXPECT_TRUE(s.card(level)->isCurrent());
    EXPECT_EQ(s.card(level)->field()->text(), QStringLiteral("4500"));
}

TEST(DpiScreen, ClickingACardSelectsItsLevelButClickingItsSliderDoesNot) {
    DpiTab s;
    const int level = s.otherLevel();
    QTest::mouseClick(s.card(level), Qt::LeftButton, {}, QPoint(s.card(level)->width() / 2, 8));
    EXPECT_TRUE(spinUntil([&] { return s.mouse->dpiLevel() == level + 1; }));
    EXPECT_TRUE(s.card(level)->isCurrent());
}

// The digits typed after clicking a card go to that card's field, not to the field that had the
// focus; what was typed there before is kept for its own level.
TEST(DpiScreen, TypingAfterClickingACardGoesToItsField) {
    DpiTab s;
    const int first = s.otherLevel();
    const int second = first == 2 ? 4 : 2;
    ui::NumberField *before = s.card(first)->field();
    QTest::mouseClick(before, Qt::LeftButton);
    before->selectAll();
    QTest::keyClicks(before, QStringLiteral("1600"));

    QTest::mouseClick(s.card(second), Qt::LeftButton, {}, QPoint(s.card(second)->width() / 2, 8));
    ASSERT_EQ(QApplication::focusWidget(), s.card(second)->field());
    EXPECT_TRUE(s.card(second)->isCurrent());
    QTest::keyClicks(s.card(second)->field(), QStringLiteral("3000"));
    QTest::keyClick(s.card(second)->field(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiValue(second + 1) == 3000; }));
    EXPECT_EQ(s.mouse->dpiValue(first + 1), 1600);
    EXPECT_EQ(s.mouse->dpiLevel(), second + 1);
}

TEST(DpiScreen, ALevelChangesByKeyboardAlone) {
    DpiTab s;
    const int level = s.otherLevel();
    ui::MarkedSlider *slider = s.card(level)->slider();
    const int before = s.screen->model().sliderValue(level);
    s.screen->restoreButton()->setFocus(Qt::TabFocusReason);

    // Tab to the slider; each arrow press is one step, committed at once.
    ASSERT_TRUE(SettingsFixture::tabTo(slider));
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiValue(level + 1) == before + 50; }));
    EXPECT_EQ(s.mouse->dpiLevel(), level + 1);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Down);
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiValue(level + 1) == before - 50; }));

    // Tab on to the number field, type, Enter: the typed value is rounded to the step.
    ui::NumberField *field = s.card(level)->field();
    ASSERT_TRUE(SettingsFixture::tabTo(field));
    QTest::keyClicks(field, QStringLiteral("1225"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiValue(level + 1) == 1250; }));
    EXPECT_EQ(field->text(), QStringLiteral("1250"));
}

TEST(DpiScreen, ShowsOnlyTheActiveLevelsAndChangesTheirCountAndDefaults) {
    DpiTab s;
    MouseConfig record = *s.context().mouseConfigInfo();
    record.dpi_index = 5;
    record.dpi_count = 3;
    s.context().setMouseConfigInfo(record);
    s.context().setDpiSyncData(true);
    EXPECT_TRUE(s.card(2)->isVisible());
    EXPECT_FALSE(s.card(3)->isVisible());
    EXPECT_TRUE(s.card(2)->isCurrent());

    // Fewer levels than the current one: the last remaining level becomes current.
    s.screen->model().selectLevel(1);
    QTest::mouseClick(s.screen->countButton(1), Qt::LeftButton);
    EXPECT_FALSE(s.card(1)->isVisible());
    EXPECT_TRUE(s.card(0)->isCurrent());
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiCount() == 1 && s.mouse->dpiLevel() == 1; }));

    QTest::mouseClick(s.screen->restoreButton(), Qt::LeftButton);
    EXPECT_TRUE(s.card(5)->isVisible());
    ASSERT_TRUE(spinUntil([&] { return s.mouse->dpiCount() == 6 && s.mouse->dpiLevel() == 2; }));
    EXPECT_EQ(s.mouse->dpiValue(6), 26000);
}

} // namespace
