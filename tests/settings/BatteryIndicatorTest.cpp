/*
 * Pins down how a battery level and a connection mode turn into what the user sees: the rounded
 * percentage, the colour, the fill and the badge. The inputs sit on both sides of each threshold
 * and include levels outside 0 to 100.
 */
#include "settings/BatteryIndicator.h"

#include "protocol/MouseProtocol.h"

#include <gtest/gtest.h>

using namespace t3orb;

namespace {

// Tens are rounded half up, so 14 gives 10 and 15 gives 20, with exceptions at the ends: 0 shows
// 10, 98 stays at 90, and 100 appears from 99 on. Levels outside 0 to 100 show 10.
TEST(BatteryIndicator, RoundsTheLevelForItsText) {
    const struct {
        int level;
        int shown;
    } table[] = {{0, 10},   {14, 10},   {15, 20},  {24, 20},  {25, 30}, {44, 40},
                 {45, 50},  {64, 60},   {74, 70},  {84, 80},  {85, 90}, {98, 90},
                 {99, 100}, {100, 100}, {101, 10}, {255, 10}, {-1, 10}};
    for (const auto &row : table)
        EXPECT_EQ(battery::shownLevel(row.level), row.shown) << row.level;
}

TEST(BatteryIndicator, ColourFillAndChargingFollowLevelAndLink) {
    EXPECT_EQ(battery::color(20, true), battery::LowColor);
    EXPECT_EQ(battery::color(20, false), battery::LowColor);
    EXPECT_EQ(battery::color(21, true), battery::WiredColor);
    EXPECT_EQ(battery::color(21, false), battery::ReceiverColor);
    // The fill clamps an outlying level to the nearest end, while the text falls back: 255 fills
    // the whole share yet reads 10%.
    EXPECT_DOUBLE_EQ(battery::fillShare(255), 1.0);
    EXPECT_DOUBLE_EQ(battery::fillShare(-4), 0.0);
    EXPECT_DOUBLE_EQ(battery::fillShare(37), 0.37);
    EXPECT_EQ(battery::text(255, 0, QStringLiteral("Charging")), QStringLiteral("10%"));
    EXPECT_EQ(battery::text(5, 1, QStringLiteral("Charging")), QStringLiteral("Charging"));
    // A charging value of 2 is not treated like 1: the percentage stays.
    EXPECT_EQ(battery::text(5, 2, QStringLiteral("Charging")), QStringLiteral("10%"));
}

TEST(ConnectionBadge, ShowsTheReceiverUntilTheCableIsKnown) {
    EXPECT_EQ(ConnectionBadge::forMode(WiredMode).textKey, QStringLiteral("wiredConnect"));
    EXPECT_EQ(ConnectionBadge::forMode(WiredMode).icon, QStringLiteral("svgs/mode_usb.svg"));
    // Anything but the exact wired mode gets the receiver badge, even "USB" and a null string.
    for (const QString &mode : {ReceiverMode, QStringLiteral("USB"), QString()}) {
        EXPECT_EQ(ConnectionBadge::forMode(mode).textKey, QStringLiteral("connectMode24g"));
        EXPECT_EQ(ConnectionBadge::forMode(mode).icon, QStringLiteral("svgs/mode_dongle.svg"));
    }
}

} // namespace
