#pragma once

#include <QString>

namespace t3orb {

// What the status strip at the end of the settings tabs shows for the battery and the link.
namespace battery {

inline const QString LowColor = QStringLiteral("#EA5E56");
inline const QString WiredColor = QStringLiteral("#32AA70");
inline const QString ReceiverColor = QStringLiteral("#ffffff");
inline constexpr int LowLevel = 20;

// The level as the text shows it: in tens, with 99 and 100 as 100 and anything unexpected as 10.
int shownLevel(int level);
// One colour for the icon and the text: red at 20 or less, else green on the cable, white
// behind the receiver.
QString color(int level, bool wired);
// The fill bar's share of the full width, from 0 to 1 (a level above 100 fills the bar).
double fillShare(int level);
// "Charging" (the `charging` text) while charging, else the shown level and "%".
QString text(int level, int chargeFlag, const QString &chargingText);

} // namespace battery

// The connection badge: the receiver's look until the link is known to be the cable.
struct ConnectionBadge {
    QString icon;    // "svgs/mode_usb.svg" or "svgs/mode_dongle.svg"
    QString textKey; // `wiredConnect` or `connectMode24g`

    static ConnectionBadge forMode(const QString &connectMode);
    // True once the link has been read from the mouse; before that the strip shows no badge.
    static bool isKnown(const QString &connectMode);
};

} // namespace t3orb
