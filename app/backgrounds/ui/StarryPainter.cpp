#include "StarryPainter.h"

#include "Sprites.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace t3orb::ui {

namespace {
const QColor Night(0, 4, 40);
constexpr int HueSteps = 90;
constexpr int SizeSteps = 4; // quarter pixels of radius
} // namespace

void StarryPainter::resize(QSize size, qreal pixelRatio, qint64 now) {
    if (!m_sky)
        m_sky.emplace(random(), QSizeF(size), now);
    else
        m_sky->resize(QSizeF(size));
    if (m_canvas.devicePixelRatio() != pixelRatio)
        m_sprites.clear();
    makeCanvas(size, pixelRatio, Night);
}

void StarryPainter::pointerMoved(QPointF position, qint64 now) {
    if (m_sky)
        m_sky->pointerMoved(position, now);
}

const QImage &StarryPainter::starSprite(double hue, double size) {
    const int hueStep = static_cast<int>(hue / 360.0 * HueSteps) % HueSteps;
    const int sizeStep = static_cast<int>(std::lround(size * SizeSteps));
    QImage &sprite = m_sprites[hueStep * 1000 + sizeStep];
    if (sprite.isNull()) {
        const double shownHue = (hueStep + 0.5) * 360.0 / HueSteps;
        const qreal ratio = m_canvas.devicePixelRatio();
        const int diameter = qMax(1, static_cast<int>(std::ceil(2 * sizeStep * ratio / SizeSteps)));
        sprite = radialSprite(
            {{0.0, hsla(shownHue, 1.0, 0.9, 1.0)}, {1.0, hsla(shownHue, 1.0, 0.9, 0.0)}}, diameter);
        sprite.setDevicePixelRatio(ratio);
    }
    return sprite;
}

void StarryPainter::frame(qint64 now) {
    if (!m_sky)
        return;
    m_sky->advance(now);

    QPainter painter(&m_canvas);
    const QSizeF size = m_sky->size();
    painter.fillRect(QRectF(QPointF(), size), QColor(0, 4, 40, 26)); // 0.1: older frames fade

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(size.width() / 2, size.height() / 2);
    for (const home::StarrySky::Nebula &nebula : m_sky->nebulae()) {
        QRadialGradient glow(centre, nebula.radius);
        glow.setColorAt(0, hsla(nebula.hue, 0.7, 0.6, 0.1));
        glow.setColorAt(1, hsla(nebula.hue, 0.7, 0.6, 0.0));
        painter.setBrush(glow);
        const QRectF disc(centre.x() - nebula.radius, centre.y() - nebula.radius, 2 * nebula.radius,
                          2 * nebula.radius);
        // Screen angles run clockwise; Qt's run the other way, in sixteenths of a degree.
        const double start = nebula.rotation * 180 / std::numbers::pi;
        painter.drawPie(disc, static_cast<int>(-start * 16), -270 * 16);
    }

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const home::StarrySky::Star &star : m_sky->stars()) {
        const double opacity = m_sky->shownOpacity(star, now);
        if (opacity <= 0.01)
            continue;
        painter.setOpacity(opacity);
        const QImage &sprite = starSprite(star.hue, star.size);
        const double radius = sprite.width() / sprite.devicePixelRatio() / 2;
        painter.drawImage(star.position - QPointF(radius, radius), sprite);
    }
}

} // namespace t3orb::ui
