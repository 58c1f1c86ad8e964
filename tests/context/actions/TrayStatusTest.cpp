/*
 * Checks what the tray tells the user while a virtual mouse changes state. The fixture makes the
 * tray follow the session and collects each notice as one string; tests then change the mouse and
 * wait until the context has taken the change over before they count notices. The count matters as
 * much as the text, since a repeated notice is a failure too.
 */
#include "context/ContextFixture.h"

#include "context/actions/TrayStatus.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

struct TrayFixture : ContextFixture {
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    TrayStatus tray{store};
    QStringList notices; // "title|text"

    TrayFixture() {
        locateMouse();
        tray.follow(*session);
        QObject::connect(&tray, &TrayStatus::notice,
                         [this](const QString &title, const QString &text) {
                             notices.append(title + u'|' + text);
                         });
    }

    // The battery level the mouse reports on its own.
    void reportBattery(int level, bool charging = false) {
        mouse->state().battery = level;
        mouse->state().charging = charging;
        mouse->sendBattery();
        spinUntil([&] {
            return context().battery() == level && (context().chargeFlag() != 0) == charging;
        });
    }
    // With no notices the index is -1, for which value() gives an empty string instead of failing.
    QString lastNotice() const { return notices.value(notices.size() - 1); }
};

TEST(TrayStatus, TheTooltipTellsTheBatteryAndTheConnection) {
    TrayFixture f;
    EXPECT_EQ(f.tray.tooltip(), QStringLiteral("FERRONIX T3ORB")) << "no mouse open yet";
    int changed = 0;
    QObject::connect(&f.tray, &TrayStatus::tooltipChanged, [&] { ++changed; });
    ASSERT_TRUE(f.connect());
    EXPECT_GT(changed, 0);
    EXPECT_EQ(f.tray.tooltip(), QStringLiteral("T3ORB · 100% · Wired Connection"));
    f.translator.applyLanguage(QStringLiteral("de_DE"));
    EXPECT_TRUE(f.tray.tooltip().endsWith(f.translator.t(QStringLiteral("wiredConnect"))));
}

TEST(TrayStatus, OnlyTheMousesOwnDpiChangeIsToldAndTheSettingSilencesIt) {
    TrayFixture f;
    ASSERT_TRUE(f.connect());
    const int before = f.context().mouseDpi();
    f.mouse->pressDpiButton();
    ASSERT_TRUE(spinUntil([&] { return f.context().mouseDpi() != before; }));
    ASSERT_EQ(f.notices.count(), 1);
    const int level = f.context().mouseDpi();
    // Levels count from 0 inside the program and from 1 in the notice, so level 2 is told as (3).
    EXPECT_EQ(f.lastNotice(), QStringLiteral("Current DPI|%1 DPI (%2)")
                                  .arg(f.context().mouseConfigInfo()->dpiValue(level))
                                  .arg(level + 1));

    // A level the program set itself is no news.
    f.context().setMouseDpi(before);
    EXPECT_EQ(f.notices.count(), 1);

    ASSERT_TRUE(f.tray.setChangeNoticesOn(false));
    EXPECT_EQ(f.store.value(QString(TrayStatus::ChangeNoticesKey)), QStringLiteral("0"));
    f.mouse->pressDpiButton();
    // No notice is expected, so there is nothing to wait for; the pause gives a wrong one time to
    // arrive.
    spin(50);
    EXPECT_EQ(f.notices.count(), 1);
}

// The marks are 15 and 5. Going up to 16 and back to 15 does not tell the first again, and neither
// does 4 after 5. Charging at 4 tells nothing but starts a new discharge, so 3 is told again,
// once, although it lies below both marks.
TEST(TrayStatus, ALowBatteryIsToldOnceAtEachMarkPerDischarge) {
    TrayFixture f;
    ASSERT_TRUE(f.connect());
    // Level reported, and the notices told until then.
    const struct {
        int level;
        bool charging;
        int notices;
    } steps[] = {
        {40, false, 0}, {15, false, 1}, {14, false, 1}, {16, false, 1}, {15, false, 1},
        {5, false, 2},  {4, false, 2},  {4, true, 2},   {3, false, 3},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.level);
        f.reportBattery(step.level, step.charging);
        EXPECT_EQ(f.notices.count(), step.notices);
    }
    EXPECT_EQ(f.lastNotice(), QStringLiteral("Battery low|3%")) << "past both marks: one notice";
}

} // namespace
