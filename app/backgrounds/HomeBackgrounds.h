#pragma once

#include <QList>
#include <QString>

namespace t3orb::home {

// One of the animated backgrounds behind the device cards, and the colours the cards take on it.
struct Background {
    QString name;     // stored under "zv-mouse-home-bg"
    QString labelKey; // translation key of its menu label
    QString cardFill;
    QString cardShimmer;
};

// The six, in menu order.
const QList<Background> &backgrounds();
// The background of `name`; for any other name the plain card colours (and the starry sky).
Background backgroundNamed(const QString &name);
bool isBackgroundName(const QString &name);

inline const QString StoredBackgroundKey = QStringLiteral("zv-mouse-home-bg");
inline const QString DefaultBackground = QStringLiteral("starry");
// The glow inside a card under the pointer.
inline const QString CardGlow = QStringLiteral("#82d4ff");

} // namespace t3orb::home
