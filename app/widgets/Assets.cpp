#include "Assets.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace t3orb::ui::assets {

QString resourcePath(const QString &location) {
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

namespace {

QPixmap render(const QString &path, QSize size, qreal devicePixelRatio) {
    if (!path.endsWith(QLatin1String(".svg"))) {
        QPixmap picture(path);
        picture =
            picture.scaled(size * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(devicePixelRatio);
        return picture;
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QPixmap picture(size * devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    painter.end();
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace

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
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

QSize naturalSize(const QString &location) {
    const QString path = resourcePath(location);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QLatin1String(".svg")))
        return QPixmap(path).size();
    return QSvgRenderer(path).defaultSize();
}

QIcon icon(const QString &location) {
    const QString path = resourcePath(location);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace t3orb::ui::assets
