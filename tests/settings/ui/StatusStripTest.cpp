/*
 * Checks what the status strip draws for the battery and the link, starting from what the virtual
 * mouse reports. A test changes the mouse's state, has it send a report, spins simulated time
 * until the context holds the values, and then reads the strip's widgets. Two tests use the full
 * settings window, which is connected from the start. The last builds the strip by itself, because
 * it has to exist before the connection does.
 */
#include "SettingsFixture.h"

#include "settings/ui/BatteryView.h"
#include "settings/ui/ConnectionBadgeView.h"
#include "settings/ui/DeviceStatusStrip.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Link = sim::VirtualMouse::Link;

namespace {

const QColor Low = QColor::fromString("#EA5E56");
const QColor Green = QColor::fromString("#32AA70");
const QColor White = QColor::fromString("#ffffff");

// The battery as the strip shows it, from what the mouse reports.
TEST(DeviceStatusStrip, ShowsTheReportedBatteryRoundedAndColoured) {
    struct Case {
        Link link;
        int level;
        bool charging;
        QString text;
        QColor color;
        double fill; // receiver only; the cable shows a bolt
    };
    // The text rounds to tens, 14 down to 10% and 15 up to 20%, with its own rules at the ends: 0
    // reads 10%, 98 reads 90% and 99 reads 100%. The colour follows the raw level instead, so 20
    // and 21 both read 20% but only 20 is Low. The fill is the level over 100, held at 1.0 for
    // 255.
    const QList<Case> cases{
        {Link::Receiver, 0, false, "10%", Low, 0.0},
        {Link::Receiver, 14, false, "10%", Low, 0.14},
        {Link::Receiver, 15, false, "20%", Low, 0.15},
        {Link::Receiver, 20, false, "20%", Low, 0.20},
        {Link::Receiver, 21, false, "20%", White, 0.21},
        {Link::Receiver, 98, false, "90%", White, 0.98},
        {Link::Receiver, 99, false, "100%", White, 0.99},
        {Link::Receiver, 255, false, "10%", White, 1.0},
        {Link::Receiver, 10, true, "Charging", Low, 0.10},
        {Link::Cable, 21, false, "20%", Green, 0},
        {Link::Cable, 20, true, "Charging", Low, 0},
        {Link::Cable, 100, false, "100%", Green, 0},
    };
    // One program per link; each runs on its own simulated time.
    for (const Link link : {Link::Receiver, Link::Cable}) {
        SettingsFixture s(link);
        for (const Case &c : cases) {
            if (c.link != link)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 at %2%3")
                             .arg(c.link == Link::Cable ? "cable" : "receiver")
                             .arg(c.level)
                             .arg(c.charging ? ", charging" : "")
                             .toStdString());
            // A level change and a charge change arrive together in one battery report.
            s.mouse->state().battery = c.level;
            s.mouse->state().charging = c.charging;
            s.mouse->sendBattery();
            // Waits for both values, since the state left by the previous case may already match
            // one of them and the strip would then be read too early.
            ASSERT_TRUE(spinUntil([&] {
                return s.context().battery() == c.level &&
                       s.context().chargeFlag() == int(c.charging);
            }));
            const ui::BatteryView *battery = s.tabs->statusStrip()->battery();
            EXPECT_EQ(battery->text(), c.text);
            EXPECT_EQ(battery->color(), c.color);
            EXPECT_EQ(battery->showsBolt(), c.link == Link::Cable);
            if (c.link == Link::Receiver) {
                // Allows the last few bits to differ, so a share worked out by division need not
                // equal the decimal literal exactly.
                EXPECT_DOUBLE_EQ(battery->fillShare(), c.fill);
            }
        }
    }
}

TEST(DeviceStatusStrip, NamesTheLinkInTheCurrentLanguage) {
    {
        // The inner block destroys this window and its mouse before the receiver's fixture is
        // built, so the two never exist together.
        SettingsFixture s(Link::Cable);
        const ui::ConnectionBadgeView *badge = s.tabs->statusStrip()->badge();
        EXPECT_EQ(badge->icon(), QStringLiteral("svgs/mode_usb.svg"));
        EXPECT_EQ(badge->text(), QStringLiteral("Wired Connection"));
        s.translator.applyLanguage(QStringLiteral("de_DE"));
        EXPECT_EQ(badge->text(), s.translator.t(QStringLiteral("wiredConnect")));
        // Needed beside the check above: if German fell back to the English text, both sides there
        // would be English and still agree.
        EXPECT_NE(badge->text(), QStringLiteral("Wired Connection"));
    }
    SettingsFixture receiver(Link::Receiver);
    EXPECT_EQ(receiver.tabs->statusStrip()->badge()->icon(),
              QStringLiteral("svgs/mode_dongle.svg"));
}

// Before the mouse has told its battery and link the strip shows neither: no red "10%", no
// guessed "2.4G Connection". A mouse that answers the battery query without a level shows its
// battery at its first battery report.
TEST(DeviceStatusStrip, ShowsNothingUntilTheMouseHasToldIt) {
    for (const int level : {55, 0}) {
        SCOPED_TRACE(level);
        // The plain context fixture leaves connect() to the test; the settings fixture calls it in
        // its constructor, too early to see the empty strip.
        ContextFixture f;
        std::shared_ptr<sim::VirtualMouse> mouse = f.plugMouse(Link::Receiver);
        mouse->state().battery = level;
        f.locateMouse();
        ui::DeviceStatusStrip strip(f.context());
        strip.show();
        EXPECT_TRUE(strip.battery()->isHidden());
        EXPECT_TRUE(strip.badge()->isHidden());

        ASSERT_TRUE(f.connect());
        EXPECT_FALSE(strip.badge()->isHidden());
        EXPECT_EQ(strip.badge()->text(), QStringLiteral("2.4G Connection"));
        if (level > 0) {
            EXPECT_FALSE(strip.battery()->isHidden());
            EXPECT_EQ(strip.battery()->text(), QStringLiteral("60%"));
            continue;
        }
        // With level 0 the connection has told the link but no level. The same 0 counts as a level
        // once it comes in a battery report, and then reads 10%.
        EXPECT_TRUE(strip.battery()->isHidden());
        mouse->sendBattery();
        ASSERT_TRUE(spinUntil([&] { return !strip.battery()->isHidden(); }));
        EXPECT_EQ(strip.battery()->text(), QStringLiteral("10%"));
    }
}

} // namespace
