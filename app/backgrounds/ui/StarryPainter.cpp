#include "StarryPainter.h"

#include "PixelBlend.h"
#include "SoftRaster.h"
#include "Sprites.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace t3orb::ui {

namespace {
const QColor Night(0, 4, 40);
} // namespace

void StarryPainter::resize(QSize size, qreal pixelRatio, qint64 now) {
    if (!m_sky)
        m_sky.emplace(random(), QSizeF(size), now);
    else
        m_sky->resize(QSizeF(size));
    makeCanvas(size, pixelRatio, Night);
}

void StarryPainter::pointerMoved(QPointF position, qint64 now) {
    if (m_sky)
        m_sky->pointerMoved(position, now);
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

    painter.end();

    // Hundreds of small spots a frame: drawn straight into the canvas, each at its own place
    // and colour, far faster than QPainter lays down a picture per star.
    pixel::clearUpperVectorState();
    const qreal ratio = m_canvas.devicePixelRatio();
    const Pixels pixels(m_canvas);
    for (const home::StarrySky::Star &star : m_sky->stars()) {
        const double opacity = m_sky->shownOpacity(star, now);
        if (opacity <= 0.01)
            continue;
        blendSpot(pixels, star.position * ratio, star.size * ratio,
                  hslaRgba(star.hue, 1.0, 0.9, opacity));
    }
}

} // namespace t3orb::ui
