#include "FireworksPainter.h"

#include "Sprites.h"

#include <QPainter>

#include <algorithm>

namespace t3orb::ui {

namespace {
const QColor Stage(0x15, 0x15, 0x15);
constexpr int HueSteps = 36;
constexpr double GlowRadius = 8;
} // namespace

void FireworksPainter::resize(QSize size, qreal pixelRatio, qint64) {
    if (!m_show)
        m_show.emplace(random(), QSizeF(size));
    else
        m_show->resize(QSizeF(size));
    makeCanvas(size, std::min<qreal>(pixelRatio, home::FireworksShow::MaxPixelRatio), Stage);
}

void FireworksPainter::pointerPressed(QPointF position, qint64) {
    if (m_show)
        m_show->launchTo(position);
}

const QImage &FireworksPainter::glowSprite(double hue) {
    if (m_glows.isEmpty())
        m_glows.resize(HueSteps);
    const int step = static_cast<int>(hue / 360.0 * HueSteps) % HueSteps;
    QImage &sprite = m_glows[step];
    if (sprite.isNull()) {
        const double shownHue = (step + 0.5) * 360.0 / HueSteps;
        sprite = radialSprite({{0.0, hsla(shownHue, 1.0, 0.5, 0.9)},
                               {0.4, hsla(shownHue, 1.0, 0.5, 0.35)},
                               {1.0, hsla(shownHue, 1.0, 0.5, 0.0)}},
                              32);
    }
    return sprite;
}

void FireworksPainter::frame(qint64 now) {
    if (!m_show)
        return;
    m_show->advance(now);

    QPainter painter(&m_canvas);
    const QSizeF size = m_show->size();
    painter.fillRect(QRectF(QPointF(), size), QColor(0, 0, 0, 64)); // 0.25: trails fade

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const home::FireworksShow::Rocket &rocket : m_show->rockets()) {
        const double light = rocket.brightness / 100;
        painter.setPen(QPen(hsla(rocket.hue, 1.0, light, light), 2, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPolyline(rocket.trail.points.data(), rocket.trail.count);
    }

    // The glow of the big fresh sparks goes under all the sparks' lines.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const home::FireworksShow::Spark &spark : m_show->sparks()) {
        if (spark.size <= 1.5 || spark.opacity <= 0.5)
            continue;
        painter.setOpacity(spark.opacity);
        painter.drawImage(QRectF(spark.position.x() - GlowRadius, spark.position.y() - GlowRadius,
                                 2 * GlowRadius, 2 * GlowRadius),
                          glowSprite(spark.hue));
    }
    painter.setOpacity(1);

    for (const home::FireworksShow::Spark &spark : m_show->sparks()) {
        if (spark.opacity <= 0)
            continue;
        painter.setPen(QPen(hsla(spark.hue, 1.0, spark.brightness / 100, spark.opacity),
                            2 * spark.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(spark.trail.points.data(), spark.trail.count);
    }
}

} // namespace t3orb::ui
