/*
 * Finds the compiled-in pictures and turns them into pixmaps, sizes and icons. The lookups all
 * pass through resourcePath(), which resolves a location once and remembers the answer in a static
 * hash. Behind it, pixmap() keeps finished renders in QPixmapCache and naturalSize() keeps
 * measured sizes in a hash of its own. An empty path means there is no such picture, and the
 * callers turn it into a null pixmap, an empty size or a null icon.
 */
#include "Assets.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace t3orb::ui::assets {

namespace {

// The pictures never change while the program runs, and screens ask for the same ones at every
// paint (a card at every frame of its light): each is looked up and measured once. Only the GUI
// thread uses them.
QHash<QString, QString> &knownPaths() {
    static QHash<QString, QString> paths;
    return paths;
}

QHash<QString, QSize> &knownSizes() {
    static QHash<QString, QSize> sizes;
    return sizes;
}

// "/products/mouse.png" is tried as ":/assets/products/mouse.png" and then, with the last four
// characters replaced, as ":/assets/products/mouse.svg". The exact name wins when both exist.
QString findResource(const QString &location) {
    QString relative = location;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    const QString path = QStringLiteral(":/assets/") + relative;
    if (QFile::exists(path))
        return path;
    if (relative.endsWith(QLatin1String(".png"))) {
        const QString svg = path.chopped(4) + QStringLiteral(".svg");
        if (QFile::exists(svg))
            return svg;
    }
    return {};
}

QPixmap render(const QString &path, QSize size, qreal devicePixelRatio) {
    if (!path.endsWith(QLatin1String(".svg"))) {
        QPixmap picture(path);
        // Scaling is done in device pixels: 40 x 40 at a ratio of 1.5 asks for 60 x 60, and a
        // picture twice as wide as high comes out as 60 x 30.
        picture =
            picture.scaled(size * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(devicePixelRatio);
        return picture;
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QPixmap picture(size * devicePixelRatio);
    // A new pixmap's pixels are uninitialised, and a drawing of another shape leaves part of the
    // area untouched.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    painter.end();
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace

QString resourcePath(const QString &location) {
    // A miss is stored as an empty path, so a picture that does not exist is searched for once and
    // not at every paint.
    auto found = knownPaths().constFind(location);
    if (found == knownPaths().constEnd())
        found = knownPaths().insert(location, findResource(location));
    return *found;
}

QPixmap pixmap(const QString &location, QSize size, qreal devicePixelRatio) {
    const QString path = resourcePath(location);
    if (path.isEmpty() || size.isEmpty())
        return {};
    // The pictures never change while the program runs; notices and cards ask for the same ones
    // again and again.
    const QString key = QStringLiteral("t3orb:%1@%2x%3*%4")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = render(path, size, devicePixelRatio);
    // A failed render is not cached, so the next call tries again.
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

QSize naturalSize(const QString &location) {
    const QString path = resourcePath(location);
    if (path.isEmpty())
        return {};
    // Keyed by path and not by location, so "logo.png" and "/logo.png" share one measurement.
    auto known = knownSizes().constFind(path);
    if (known == knownSizes().constEnd()) {
        known = knownSizes().insert(path, path.endsWith(QLatin1String(".svg"))
                                              ? QSvgRenderer(path).defaultSize()
                                              : QPixmap(path).size());
    }
    return *known;
}

QIcon icon(const QString &location) {
    const QString path = resourcePath(location);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace t3orb::ui::assets
