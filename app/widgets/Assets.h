#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace t3orb::ui::assets {

// The program's pictures are compiled in under ":/assets/". A location names a picture the way
// the screens' records do ("svgs/tab_dpi.svg", "/products/mouse.png", "logo.png"); pictures are
// drawn as SVG, so a ".png" location is served by the SVG of the same name when there is one,
// and stays sharp at every scale.
QString resourcePath(const QString &location);

// The picture at `size` (logical pixels) for a screen of `devicePixelRatio`; a null pixmap when
// the location names no picture.
QPixmap pixmap(const QString &location, QSize size, qreal devicePixelRatio);

// The picture's own size in logical pixels (the SVG's view box); empty when there is none.
QSize naturalSize(const QString &location);

// An icon that renders the SVG anew for every size asked.
QIcon icon(const QString &location);

// What the logo picture ("logo.png") shows, for screen readers: the maker's name.
inline QString logoName() {
    return QStringLiteral("FERRONIX");
}

} // namespace t3orb::ui::assets
