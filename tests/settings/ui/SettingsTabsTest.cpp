/*
 * Drives the settings tabs with key presses, clicks and direct calls, and compares three views of
 * the same state: the tab on show, the tab the context remembers, and what the page's model holds.
 * The fixture has already connected a virtual mouse when a test body starts, so the mouse's record
 * can be read at once. Time is simulated, so waits are spelled out with spin().
 */
#include "SettingsFixture.h"

#include "settings/actions/DpiScreenModel.h"
#include "settings/actions/PerformanceScreenModel.h"
#include "settings/ui/DpiScreen.h"
#include "settings/ui/PerformanceScreen.h"
#include "settings/ui/SettingsTabButton.h"
#include "settings/ui/SystemRow.h"
#include "settings/ui/SystemScreen.h"
#include "widgets/RadioGroup.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

TEST(SettingsTabs, OpenOnButtonsAndTellTheContextOnlyWhenChosen) {
    SettingsFixture s;
    const QString before = s.context().currentTab();
    EXPECT_EQ(s.tabs->shownTab(), QStringLiteral("mousekey"));
    EXPECT_TRUE(s.tabs->tabButton(QStringLiteral("mousekey"))->isChosen());
    EXPECT_EQ(s.context().currentTab(), before);

    // By keyboard: Tab to the performance tab, Enter.
    s.tabs->tabButton(QStringLiteral("mousekey"))->setFocus(Qt::TabFocusReason);
    // Stops the test if the walk fails, because the Enter below goes to whatever widget has the
    // focus and would press the wrong one.
    ASSERT_TRUE(SettingsFixture::tabTo(s.tabs->tabButton(QStringLiteral("mouseconfig"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(s.tabs->shownTab(), QStringLiteral("mouseconfig"));
    EXPECT_EQ(s.context().currentTab(), QStringLiteral("mouseconfig"));
    EXPECT_FALSE(s.tabs->tabButton(QStringLiteral("mousekey"))->isChosen());
    EXPECT_TRUE(s.tabs->page(QStringLiteral("mouseconfig"))->isVisible());

    s.translator.applyLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(s.tabs->tabButton(QStringLiteral("mousesetting"))->text(),
              s.translator.t(QStringLiteral("otherSetting")));
    auto *system = qobject_cast<ui::SystemScreen *>(s.tabs->page(QStringLiteral("mousesetting")));
    ASSERT_TRUE(system);
    EXPECT_EQ(system->resetRow()->button()->text(),
              s.translator.t(QStringLiteral("factoryRecovery")));
}

// Coming back to the DPI tab shows the record's levels again; the performance screen keeps
// what it shows across tab changes.
TEST(SettingsTabs, TheDpiTabRereadsWhenShownAgain) {
    SettingsFixture s;
    s.tabs->chooseTab(QStringLiteral("mousedpi"));
    DpiScreenModel &dpi = s.tabs->dpiScreen()->model();
    // Picks a level other than the current one (0 gives 1, anything else gives 0), so the check
    // after the reread cannot pass on an unchanged screen.
    const int level = dpi.currentLevel() == 0 ? 1 : 0;

    s.tabs->chooseTab(QStringLiteral("mouseconfig"));
    QTest::mouseClick(s.tabs->performanceScreen()->scrollDirection()->choice(1), Qt::LeftButton);
    spin(2000);
    // Copied only after the two simulated seconds above, so that work set off by the click can
    // settle before the whole record is put back.
    MouseConfig record = *s.context().mouseConfigInfo();
    record.dpi_index = level;
    record.setDpiValue(level, 3000);
    s.context().setMouseConfigInfo(record);
    s.tabs->chooseTab(QStringLiteral("mousedpi"));
    EXPECT_EQ(dpi.currentLevel(), level);
    EXPECT_EQ(dpi.sliderValue(level), 3000);

    s.tabs->chooseTab(QStringLiteral("mouseconfig"));
    EXPECT_EQ(s.tabs->performanceScreen()->scrollDirection()->chosen(), 1);
}

} // namespace
