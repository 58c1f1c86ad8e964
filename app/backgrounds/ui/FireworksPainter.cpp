#include "FireworksPainter.h"

#include "SoftRaster.h"
#include "Sprites.h"

#include <algorithm>

namespace t3orb::ui {

namespace {
const QColor Stage(0x15, 0x15, 0x15);
constexpr double GlowRadius = 8;
// Fading by three quarters, rounded down, takes any colour to black in 17 frames
// (255, 191, 143, … 3, 2, 1, 0).
constexpr quint8 FadesToBlack = 17;
// How far (in device pixels) the points of a trail may lie off one straight segment drawn
// through them: less than can be seen, and a spark's trail is mostly straight.
constexpr double StraightEnough = 0.5;
} // namespace

void FireworksPainter::resize(QSize size, qreal pixelRatio, qint64) {
    if (!m_show)
        m_show.emplace(random(), QSizeF(size));
    else
        m_show->resize(QSizeF(size));
    makeCanvas(size, std::min<qreal>(pixelRatio, home::FireworksShow::MaxPixelRatio), Stage);
    m_batch.clear(m_canvas.size());
    m_fadesSinceDrawn.assign(static_cast<size_t>(m_batch.bandCount()) * m_batch.tilesPerBand(), 0);
}

void FireworksPainter::pointerPressed(QPointF position, qint64) {
    if (m_show)
        m_show->launchTo(position);
}

void FireworksPainter::frame(qint64 now) {
    if (!m_show)
        return;
    m_show->advance(now);
    // Between launches, once every trail has faded to black, a frame would draw the same black
    // sky again: the canvas stays as it is and nothing is painted.
    m_canvasChanged = !(m_show->rockets().isEmpty() && m_show->sparks().isEmpty() &&
                        std::all_of(m_fadesSinceDrawn.begin(), m_fadesSinceDrawn.end(),
                                    [](quint8 fades) { return fades >= FadesToBlack; }));
    if (!m_canvasChanged)
        return;

    // Thousands of short lines a frame: drawn straight into the canvas, which QPainter would
    // take several times longer for, in the order the show holds them.
    m_batch.clear(m_canvas.size());
    const qreal ratio = m_canvas.devicePixelRatio();
    // Sparks live on after falling out of the window: theirs are skipped before any work.
    const QSizeF sky = QSizeF(m_canvas.size()) / ratio;
    const auto onSky = [&](const auto &points, int count, double reach) {
        double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].x());
            right = std::max(right, points[i].x());
            top = std::min(top, points[i].y());
            bottom = std::max(bottom, points[i].y());
        }
        return right > -reach && left < sky.width() + reach && bottom > -reach &&
               top < sky.height() + reach;
    };
    const auto trail = [&](const auto &points, int count, double halfWidth, QRgb rgba) {
        if (count == 1)
            m_batch.addGlow(points[0] * ratio, halfWidth * ratio, rgba);
        for (int from = 0; from + 1 < count;) {
            const int to = straightRunEnd(points.data(), from, count, StraightEnough / ratio);
            m_batch.addSegment(points[from] * ratio, points[to] * ratio, halfWidth * ratio, rgba,
                               SegmentEnd::Flat); // a painted line's square ends
            from = to;
        }
    };
    for (const home::FireworksShow::Rocket &rocket : m_show->rockets()) {
        const double light = rocket.brightness / 100;
        trail(rocket.trail.points, rocket.trail.count, 1, hslaRgba(rocket.hue, 1.0, light, light));
    }
    // The glow of the big fresh sparks goes under all the sparks' lines.
    const QList<home::FireworksShow::Spark> &sparks = m_show->sparks();
    for (const home::FireworksShow::Spark &spark : sparks) {
        if (spark.size > 1.5 && spark.opacity > 0.5)
            m_batch.addGlow(spark.position * ratio, GlowRadius * ratio,
                            hslaRgba(spark.hue, 1.0, 0.5, spark.opacity * 0.6));
    }
    for (const home::FireworksShow::Spark &spark : sparks) {
        if (spark.opacity > 0 && onSky(spark.trail.points, spark.trail.count, spark.size + 1))
            trail(spark.trail.points, spark.trail.count, spark.size,
                  hslaRgba(spark.hue, 1.0, spark.brightness / 100, spark.opacity));
    }

    // Each band of rows fades ("rgba(0, 0, 0, 0.25)": the trails fade) just before its shapes are
    // drawn, so its pixels come from memory once a frame.
    m_batch.draw(m_canvas, [this](const Pixels &image, RowSpan rows) {
        // Only the tiles that are not black yet fade: most of the sky, most of the time. Tiles
        // side by side fade together, each row in one go.
        const int band = rows.first / ShapeBatch::BandRows;
        const int tiles = m_batch.tilesPerBand();
        if (static_cast<size_t>(band + 1) * tiles > m_fadesSinceDrawn.size())
            return;
        quint8 *fades = m_fadesSinceDrawn.data() + static_cast<size_t>(band) * tiles;
        for (int tile = 0; tile < tiles;) {
            if (fades[tile] >= FadesToBlack) {
                ++tile;
                continue;
            }
            const int first = tile;
            while (tile < tiles && fades[tile] < FadesToBlack)
                ++tile;
            fadeQuarterToBlack(
                image, rows, {first * ShapeBatch::TileColumns, tile * ShapeBatch::TileColumns - 1});
        }
        for (int tile = 0; tile < tiles; ++tile) {
            if (m_batch.touches(band, tile))
                fades[tile] = 0;
            else if (fades[tile] < FadesToBlack)
                ++fades[tile];
        }
    });
}

} // namespace t3orb::ui
