#include "FireworksPainter.h"

#include "SoftRaster.h"
#include "Sprites.h"

#include <algorithm>

namespace t3orb::ui {

namespace {
const QColor Stage(0x15, 0x15, 0x15);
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

void FireworksPainter::frame(qint64 now) {
    if (!m_show)
        return;
    m_show->advance(now);

    fadeQuarterToBlack(m_canvas); // "rgba(0, 0, 0, 0.25)": trails fade

    // Thousands of short lines a frame: drawn straight into the canvas, which QPainter would
    // take several times longer for.
    const qreal ratio = m_canvas.devicePixelRatio();
    const auto trail = [&](const auto &points, int count, double halfWidth, const QColor &colour) {
        if (count == 1)
            blendGlow(m_canvas, points[0] * ratio, halfWidth * ratio, colour);
        for (int i = 1; i < count; ++i)
            blendSegment(m_canvas, points[i - 1] * ratio, points[i] * ratio, halfWidth * ratio,
                         colour);
    };
    for (const home::FireworksShow::Rocket &rocket : m_show->rockets()) {
        const double light = rocket.brightness / 100;
        trail(rocket.trail.points, rocket.trail.count, 1, hsla(rocket.hue, 1.0, light, light));
    }

    // Top to bottom: sparks near each other on the canvas are drawn one after another, so the
    // rows they touch are still in the processor's cache.
    const QList<home::FireworksShow::Spark> &sparks = m_show->sparks();
    m_order.resize(sparks.size());
    for (qsizetype i = 0; i < sparks.size(); ++i)
        m_order[i] = {static_cast<float>(sparks[i].position.y()), static_cast<int>(i)};
    std::sort(m_order.begin(), m_order.end());

    // The glow of the big fresh sparks goes under all the sparks' lines.
    for (const auto &[y, i] : m_order) {
        const home::FireworksShow::Spark &spark = sparks[i];
        if (spark.size > 1.5 && spark.opacity > 0.5)
            blendGlow(m_canvas, spark.position * ratio, GlowRadius * ratio,
                      hsla(spark.hue, 1.0, 0.5, spark.opacity * 0.6));
    }
    for (const auto &[y, i] : m_order) {
        const home::FireworksShow::Spark &spark = sparks[i];
        if (spark.opacity > 0)
            trail(spark.trail.points, spark.trail.count, spark.size,
                  hsla(spark.hue, 1.0, spark.brightness / 100, spark.opacity));
    }
}

} // namespace t3orb::ui
