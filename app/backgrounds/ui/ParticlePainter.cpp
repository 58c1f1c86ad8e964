/*
 * Draws the field of points into the canvas without OpenGL. resize must come first, since it makes
 * the canvas and sets the start of the wave; until then draw does nothing. After that, advance
 * stores the frame's time and draw projects the points for it, adding each one's light to the
 * pixels.
 */
#include "ParticlePainter.h"

#include <algorithm>
#include <cmath>

namespace t3orb::ui {

void ParticlePainter::resize(QSize size, qreal pixelRatio, qint64 now) {
    // Only the first resize sets the start, so later size changes do not restart the wave.
    if (m_startedAt < 0)
        m_startedAt = now;
    m_now = now;
    m_field.resize(QSizeF(size), pixelRatio);
    makeCanvas(size, pixelRatio, Qt::black);
}

// Additive blending by hand: each covered pixel gains the point's colour times its alpha (and
// times its coverage for points smaller than a pixel), saturating at white.
void ParticlePainter::draw() {
    if (m_startedAt < 0)
        return;
    m_canvas.fill(Qt::black);
    const double time = home::ParticleField::timeAt(m_now - m_startedAt);
    const int width = m_canvas.width();
    const int height = m_canvas.height();
    uchar *bits = m_canvas.bits();
    const qsizetype stride = m_canvas.bytesPerLine();

    m_field.projectAll(time, [&](const home::ParticleField::Point &point,
                                 const home::ParticleField::Projected &projected) {
        if (point.alpha <= 0)
            return;
        const float side = std::max(projected.size, 1.0f);
        // A small point keeps a side of one pixel and is dimmed by its area instead. Size 0.5
        // gives 0.25, so at alpha 1 the weight is 63.75 and a full channel adds 63.
        const float coverage = std::min(projected.size * projected.size, 1.0f);
        const float weight = point.alpha * coverage * 255.0f;
        const int green = static_cast<int>(point.green * weight);
        const int blue = static_cast<int>(point.blue * weight);
        const int red = static_cast<int>(point.red * weight);
        if (green + blue + red == 0)
            return;
        // The square's pixels: at least the one under its centre, none outside the canvas.
        const int x0 = static_cast<int>(std::lround(projected.x - side / 2));
        const int y0 = static_cast<int>(std::lround(projected.y - side / 2));
        // The end is exclusive: centre 10.2 with side 1 runs from 10 to 11, so only column 10 is
        // lit.
        const int x1 = std::max(x0 + 1, static_cast<int>(std::lround(projected.x + side / 2)));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::lround(projected.y + side / 2)));
        // A square wholly outside ends up with its start at or past its end, and the loops do
        // nothing.
        const int left = std::max(0, x0);
        const int top = std::max(0, y0);
        const int right = std::min(width, x1);
        const int bottom = std::min(height, y1);
        for (int y = top; y < bottom; ++y) {
            // The stride is in bytes, so it is added before the cast to pixels.
            auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
            for (int x = left; x < right; ++x) {
                const QRgb under = line[x];
                line[x] =
                    qRgba(std::min(255, qRed(under) + red), std::min(255, qGreen(under) + green),
                          std::min(255, qBlue(under) + blue), 255);
            }
        }
    });
}

} // namespace t3orb::ui
