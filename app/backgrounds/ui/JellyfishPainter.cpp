#include "JellyfishPainter.h"

#include "PixelBlend.h"
#include "SoftRaster.h"
#include "Sprites.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace t3orb::ui {

namespace {
constexpr double Pi = std::numbers::pi;
} // namespace

void JellyfishPainter::resize(QSize size, qreal pixelRatio, qint64) {
    if (!m_sea)
        m_sea.emplace(random(), QSizeF(size));
    else
        m_sea->resize(QSizeF(size));
    makeCanvas(size, pixelRatio, hsla(245, 1.0, 0.1));
    m_light.prepare(m_canvas.size(), m_sea->lightRadius() * pixelRatio);
    const QGradientStops stops{
        {0, hsla(245, 1.0, 0.5)}, {0.3, hsla(245, 1.0, 0.3)}, {1, hsla(245, 1.0, 0.1)}};
    m_lightColours = RadialBackdrop::coloursOf([&stops](double t) { return gradientAt(stops, t); });
    const int diameter = qMax(2, qRound(2 * home::JellyfishSea::PlanktonRadius * pixelRatio));
    m_plankton = radialSprite({{0.0, hsla(220, 0.8, 1.0, 1)},
                               {0.1, hsla(220, 0.8, 0.8, 1)},
                               {0.25, hsla(220, 0.8, 0.5, 1)},
                               {1.0, hsla(220, 0.8, 0.3, 0)}},
                              diameter);
    m_plankton.setDevicePixelRatio(pixelRatio);
}

void JellyfishPainter::pointerMoved(QPointF position, qint64) {
    if (m_sea)
        m_sea->pointerMoved(position);
}

void JellyfishPainter::advance(qint64) {
    if (m_sea)
        m_sea->advance();
}

void JellyfishPainter::draw() {
    if (!m_sea)
        return;
    // Hundreds of small glows a frame, laid straight into the canvas on whole device pixels (a
    // picture per plankton through QPainter costs more to set up than to draw), each band of
    // rows as soon as the light is laid there, while those rows are in the cache.
    const qreal ratio = m_canvas.devicePixelRatio();
    const double r = home::JellyfishSea::PlanktonRadius;
    m_glows.start(m_plankton, RadialBackdrop::BandRows, m_canvas.height());
    for (const home::JellyfishSea::Plankton &p : m_sea->plankton()) {
        const double opacity =
            std::abs(std::sin(p.pulse)) * (0.2 + 0.8 * m_sea->nearness(p.position));
        if (opacity < 0.02)
            continue;
        const QPointF corner = (p.position - QPointF(r, r)) * ratio;
        m_glows.add(QPoint(qRound(corner.x()), qRound(corner.y())), opacity);
    }
    pixel::clearUpperVectorState();
    m_light.fill(m_canvas, m_sea->light() * ratio, m_lightColours,
                 [this](RowSpan rows) { m_glows.draw(m_canvas, rows); });

    QPainter painter(&m_canvas);

    painter.setRenderHint(QPainter::Antialiasing);
    for (const home::JellyfishSea::Jellyfish &j : m_sea->jellyfish())
        drawJellyfish(painter, j);
}

// A jellyfish in its own units with its bell pointing up (the way it swims): a Bézier cap that
// narrows while it pushes, three small ellipses inside and seven feelers trailing behind.
void JellyfishPainter::drawJellyfish(QPainter &painter, const home::JellyfishSea::Jellyfish &j) {
    const double n = 0.1 + 0.9 * m_sea->nearness(j.position);
    const double squeeze = 1 - j.expansionOffset * std::max(0.0, std::sin(j.phase));
    const double bx = j.baseX * squeeze;
    const double cx = j.controlX * squeeze;
    const double by = j.baseY;
    const double cy = j.controlY * (1 + 0.3 * (1 - squeeze));

    // The lines are many thin curves: flattened here and drawn straight into the canvas.
    QTransform place;
    place.translate(j.position.x(), j.position.y());
    place.rotate((j.direction + Pi / 2) * 180 / Pi);
    const qreal ratio = m_canvas.devicePixelRatio();
    const QTransform toDevice = place * QTransform::fromScale(ratio, ratio);
    const auto curve = [&](QPointF a, QPointF b, QPointF c, QPointF d, int steps) {
        QPolygonF points;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double u = 1 - t;
            points << toDevice.map(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) +
                                   d * (t * t * t));
        }
        return points;
    };

    // Feelers first, so the bell covers their roots.
    const double swing = std::sin(j.phase) * j.feelerWidth;
    const double stretch =
        1 + 0.25 * std::sin(2 * Pi * j.extension / home::JellyfishSea::ExtensionCount *
                            j.extensionRate);
    const QColor feelerColour = hsla(240, 0.8, 0.8, 0.5 * n);
    for (int i = 0; i < home::JellyfishSea::Feelers; ++i) {
        const double x = bx * (2.0 * i / (home::JellyfishSea::Feelers - 1) - 1) * 0.8;
        const double length = j.feelerLength * stretch;
        blendPolyline(m_canvas,
                      curve({x, by}, {x + swing, by + length * 0.35},
                            {x - swing, by + length * 0.7}, {x + swing * 0.5, by + length}, 8),
                      0.75 * ratio, feelerColour);
    }

    painter.save();
    painter.setTransform(place);
    QPainterPath bell(QPointF(-bx, by));
    bell.cubicTo(-cx, cy, cx, cy, bx, by);
    bell.quadTo(0, by - 8 * squeeze, -bx, by);
    // The painter keeps the colour table of each gradient it met lately: with the strength in
    // the steps an 8-bit alpha can show, a bell finds its table of the frame before instead of
    // making one anew.
    const double strength = std::round(n * 255) / 255;
    QLinearGradient glow(0, 0.75 * cy, 0, by);
    glow.setColorAt(0, hsla(245, 1.0, 1.0, strength));
    glow.setColorAt(0.5, hsla(245, 1.0, 0.8, 0.6 * strength));
    glow.setColorAt(1, hsla(245, 1.0, 0.6, 0.4 * strength));
    painter.setBrush(glow);
    painter.setPen(Qt::NoPen);
    // The bell's edge lies under its antialiased outline, so the fill needs no antialiasing of its
    // own; with it, the painter splits every bell across threads, which costs more than it saves.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPath(bell);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Qt::NoPen);
    painter.setBrush(hsla(245, 1.0, 0.9, 0.5 * n));
    const double top = 0.55 * cy;
    painter.drawEllipse(QPointF(0, top), bx * 0.22, -cy * 0.08);
    painter.drawEllipse(QPointF(-bx * 0.45, top * 0.6), bx * 0.16, -cy * 0.06);
    painter.drawEllipse(QPointF(bx * 0.45, top * 0.6), bx * 0.16, -cy * 0.06);
    painter.restore();

    QPolygonF outline = curve({-bx, by}, {-cx, cy}, {cx, cy}, {bx, by}, 16);
    const QPointF lip(0, by - 8 * squeeze);
    for (int i = 1; i <= 6; ++i) { // the quadratic rim back to the start
        const double t = i / 6.0;
        const double u = 1 - t;
        outline << toDevice.map(QPointF(bx, by) * (u * u) + lip * (2 * u * t) +
                                QPointF(-bx, by) * (t * t));
    }
    blendPolyline(m_canvas, outline, 1.0 * ratio, hsla(240, 0.8, 0.8, 0.8 * n));
}

} // namespace t3orb::ui
