/*
 * Turns a battery level, a charge flag and a connect mode into the text, colours, bar share and
 * icon names the status strip draws. The functions keep no state.
 */
#include "BatteryIndicator.h"

#include "protocol/MouseProtocol.h"

#include <algorithm>

namespace t3orb {

namespace battery {

int shownLevel(int level) {
    if (level < 15 || level > 100)
        return 10;
    // 99 and 100 count as full, so 98 still reads 90.
    if (level >= 99)
        return 100;
    if (level >= 85)
        return 90;
    // 15–24 → 20, 25–34 → 30, … 75–84 → 80
    return (level + 5) / 10 * 10;
}

// Judges the raw level, not the rounded one: 24 reads as 20% but keeps the link's colour.
QString color(int level, bool wired) {
    if (level <= LowLevel)
        return LowColor;
    return wired ? WiredColor : ReceiverColor;
}

double fillShare(int level) {
    return std::clamp(level, 0, 100) / 100.0;
}

// Only a flag of exactly 1 counts as charging.
QString text(int level, int chargeFlag, const QString &chargingText) {
    if (chargeFlag == 1)
        return chargingText;
    return QString::number(shownLevel(level)) + u'%';
}

} // namespace battery

ConnectionBadge ConnectionBadge::forMode(const QString &connectMode) {
    if (connectMode == WiredMode)
        return {QStringLiteral("svgs/mode_usb.svg"), QStringLiteral("wiredConnect")};
    return {QStringLiteral("svgs/mode_dongle.svg"), QStringLiteral("connectMode24g")};
}

bool ConnectionBadge::isKnown(const QString &connectMode) {
    return connectMode == WiredMode || connectMode == ReceiverMode;
}

} // namespace t3orb
