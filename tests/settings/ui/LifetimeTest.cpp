#include "SettingsFixture.h"

#include "settings/actions/DpiScreenModel.h"
#include "settings/actions/PerformanceScreenModel.h"
#include "settings/ui/DpiLevelCard.h"
#include "settings/ui/DpiScreen.h"
#include "settings/ui/LightingPanel.h"
#include "settings/ui/PerformanceScreen.h"
#include "widgets/DropDown.h"
#include "widgets/MarkedSlider.h"
#include "widgets/RadioGroup.h"

#include <gtest/gtest.h>

#include <functional>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The tabs go away (the user went home) while a write of each screen is still on its way to a
// slow mouse. The writes finish without them, and what the context announces afterwards reaches
// nothing that is gone (the sanitizer build turns a stale listener into a failure).
TEST(SettingsTabsLifetime, LeavingInTheMiddleOfAWriteLeavesNothingBehind) {
    struct Case {
        const char *what;
        QString tab;
        std::function<void(SettingsFixture &)> change;
    };
    const QList<Case> cases{
        {"a DPI commit", QStringLiteral("mousedpi"),
         [](SettingsFixture &s) {
             ui::DpiScreen *screen = s.tabs->dpiScreen();
             const int level = screen->model().currentLevel() == 0 ? 1 : 0;
             QTest::keyClick(screen->card(level)->slider(), Qt::Key_Right);
         }},
        {"a patch write", QStringLiteral("mouseconfig"),
         [](SettingsFixture &s) {
             QTest::mouseClick(s.tabs->performanceScreen()->scrollDirection()->choice(1),
                               Qt::LeftButton);
         }},
        {"a lighting effect with the list open", QStringLiteral("mouseconfig"),
         [](SettingsFixture &s) {
             ui::DropDown *effects = s.tabs->performanceScreen()->lightingPanel()->dropDown();
             QTest::mouseClick(effects, Qt::LeftButton);
             emit effects->activated(2);
             QTest::mouseClick(effects, Qt::LeftButton); // opened again, left open
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFixture s;
        s.tabs->chooseTab(c.tab);
        s.mouse->setLatencyMs(300);
        const int received = int(s.mouse->receivedReports().size());
        c.change(s);
        s.tabs.reset();

        // The write goes on without the screen and reaches the mouse.
        EXPECT_TRUE(spinUntil(
            [&] { return s.configWrites() > 0 && s.mouse->receivedReports().size() > received; }));
        spin(3000);
        // What the context hears later has no screen to reach.
        s.mouse->pressDpiButton();
        s.mouse->sendBattery();
        spin(1000);
        MouseConfig record = *s.context().mouseConfigInfo();
        record.sleep_light = 7;
        s.context().setMouseConfigInfo(record);
        s.context().setCurrentTab(QStringLiteral("mousedpi"));
        s.context().setDpiSyncData(true);
        s.translator.applyLanguage(QStringLiteral("de_DE"));
    }
}

} // namespace
