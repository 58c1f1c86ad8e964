/*
 * Steps a simulated sea and paints it from back to front: light, plankton, then jellyfish. The
 * simulation holds positions and phases, and this code turns them into shapes, with the sea's
 * nearness value setting how strongly each creature shows. resize has to come first, as it makes
 * the sea, the canvas and the plankton sprite; until then frames and pointer moves do nothing.
 */
#include "JellyfishPainter.h"

#include "Sprites.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace t3orb::ui {

namespace {
constexpr double Pi = std::numbers::pi;
} // namespace

void JellyfishPainter::resize(QSize size, qreal pixelRatio, qint64) {
    // A later resize keeps the same sea, so its creatures aren't made anew when the window
    // changes.
    if (!m_sea)
        m_sea.emplace(random(), QSizeF(size));
    else
        m_sea->resize(QSizeF(size));
    makeCanvas(size, pixelRatio, hsla(245, 1.0, 0.1));
    // Twice the device pixels a plankton covers, so drawing shrinks the sprite rather than
    // enlarging it. A radius of 2 at ratio 1.5 gives 12 pixels.
    const int diameter = qMax(4, qRound(2 * home::JellyfishSea::PlanktonRadius * pixelRatio * 2));
    m_plankton = radialSprite({{0.0, hsla(220, 0.8, 1.0, 1)},
                               {0.1, hsla(220, 0.8, 0.8, 1)},
                               {0.25, hsla(220, 0.8, 0.5, 1)},
                               {1.0, hsla(220, 0.8, 0.3, 0)}},
                              diameter);
}

void JellyfishPainter::pointerMoved(QPointF position, qint64) {
    if (m_sea)
        m_sea->pointerMoved(position);
}

void JellyfishPainter::frame(qint64) {
    if (!m_sea)
        return;
    // One fixed step per call, whatever the time passed in, so the pace follows the frame rate.
    m_sea->advance();

    QPainter painter(&m_canvas);
    const QSizeF size = m_sea->size();
    QRadialGradient light(m_sea->light(), m_sea->lightRadius());
    light.setColorAt(0, hsla(245, 1.0, 0.5));
    light.setColorAt(0.3, hsla(245, 1.0, 0.3));
    light.setColorAt(1, hsla(245, 1.0, 0.1));
    // Replaces the last frame's pixels instead of mixing with them. The translucent shapes that
    // follow need SourceOver again.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(QPointF(), size), light);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double r = home::JellyfishSea::PlanktonRadius;
    for (const home::JellyfishSea::Plankton &p : m_sea->plankton()) {
        // The absolute sine gives two flashes per turn of the pulse. Their peak is 0.2 at nearness
        // 0 and 1 at nearness 1.
        const double opacity =
            std::abs(std::sin(p.pulse)) * (0.2 + 0.8 * m_sea->nearness(p.position));
        if (opacity < 0.02)
            continue;
        painter.setOpacity(opacity);
        painter.drawImage(QRectF(p.position.x() - r, p.position.y() - r, 2 * r, 2 * r), m_plankton);
    }
    // Otherwise the jellyfish would take on the opacity of the last plankton drawn.
    painter.setOpacity(1);

    painter.setRenderHint(QPainter::Antialiasing);
    for (const home::JellyfishSea::Jellyfish &j : m_sea->jellyfish())
        drawJellyfish(painter, j);
}

// A jellyfish in its own units with its bell pointing up (the way it swims): a Bézier cap that
// narrows while it pushes, three small ellipses inside and seven feelers trailing behind.
void JellyfishPainter::drawJellyfish(QPainter &painter,
                                     const home::JellyfishSea::Jellyfish &j) const {
    const double n = 0.1 + 0.9 * m_sea->nearness(j.position);
    // Only the positive half of the sine narrows the bell; in the other half it rests at full
    // width. An offset of 0.4 at the peak gives 0.6, and the control height below then grows by
    // 1.12.
    const double squeeze = 1 - j.expansionOffset * std::max(0.0, std::sin(j.phase));
    const double bx = j.baseX * squeeze;
    const double cx = j.controlX * squeeze;
    const double by = j.baseY;
    const double cy = j.controlY * (1 + 0.3 * (1 - squeeze));

    painter.save();
    painter.translate(j.position);
    // The bell points to negative y, so a direction of 0, along positive x, needs a quarter turn.
    painter.rotate((j.direction + Pi / 2) * 180 / Pi);

    // Feelers first, so the bell covers their roots.
    const double swing = std::sin(j.phase) * j.feelerWidth;
    const double stretch =
        1 + 0.25 * std::sin(2 * Pi * j.extension / home::JellyfishSea::ExtensionCount *
                            j.extensionRate);
    painter.setPen(QPen(hsla(240, 0.8, 0.8, 0.5 * n), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < home::JellyfishSea::Feelers; ++i) {
        // Spreads the roots evenly from -0.8 to 0.8 of the bell's half width; of seven, the fourth
        // hangs at 0.
        const double x = bx * (2.0 * i / (home::JellyfishSea::Feelers - 1) - 1) * 0.8;
        const double length = j.feelerLength * stretch;
        QPainterPath feeler(QPointF(x, by));
        feeler.cubicTo(x + swing, by + length * 0.35, x - swing, by + length * 0.7, x + swing * 0.5,
                       by + length);
        painter.drawPath(feeler);
    }

    QPainterPath bell(QPointF(-bx, by));
    bell.cubicTo(-cx, cy, cx, cy, bx, by);
    bell.quadTo(0, by - 8 * squeeze, -bx, by);
    // A cubic with both control points at cy rises three quarters of the way to them, so the glow
    // starts about where the cap ends.
    QLinearGradient glow(0, 0.75 * cy, 0, by);
    glow.setColorAt(0, hsla(245, 1.0, 1.0, n));
    glow.setColorAt(0.5, hsla(245, 1.0, 0.8, 0.6 * n));
    glow.setColorAt(1, hsla(245, 1.0, 0.6, 0.4 * n));
    painter.setBrush(glow);
    painter.setPen(QPen(hsla(240, 0.8, 0.8, 0.8 * n), 2));
    painter.drawPath(bell);

    painter.setPen(Qt::NoPen);
    painter.setBrush(hsla(245, 1.0, 0.9, 0.5 * n));
    const double top = 0.55 * cy;
    // cy is negative above the rim, hence the minus sign for a positive radius.
    painter.drawEllipse(QPointF(0, top), bx * 0.22, -cy * 0.08);
    painter.drawEllipse(QPointF(-bx * 0.45, top * 0.6), bx * 0.16, -cy * 0.06);
    painter.drawEllipse(QPointF(bx * 0.45, top * 0.6), bx * 0.16, -cy * 0.06);
    painter.restore();
}

} // namespace t3orb::ui
