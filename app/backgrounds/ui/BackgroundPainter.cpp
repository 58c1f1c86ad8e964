/*
 * Gives painters their canvas, lends them another picture to draw on, hands their drawing to a
 * pool thread and chooses the painter class for a name.
 */
#include "BackgroundPainter.h"

#include "FireworksPainter.h"
#include "JellyfishPainter.h"
#include "ParticlePainter.h"
#include "SeaPainter.h"
#include "SnowPainter.h"
#include "StarryPainter.h"

#include <QColor>
#include <QSemaphore>
#include <QThreadPool>

namespace t3orb::ui {

void BackgroundPainter::makeCanvas(QSize size, qreal pixelRatio, const QColor &fill) {
    // A window of 1281 by 721 at ratio 1 keeps its size; an empty one still gets one pixel, as a
    // QImage without pixels is null and cannot be painted on.
    const QSize device = (QSizeF(size) * pixelRatio).toSize().expandedTo(QSize(1, 1));
    m_canvas = QImage(device, QImage::Format_ARGB32_Premultiplied);
    m_canvas.setDevicePixelRatio(pixelRatio);
    m_canvas.fill(fill);
}

void BackgroundPainter::drawInto(QImage &target) {
    Q_ASSERT(coversEveryPixel() && target.size() == m_canvas.size() &&
             target.format() == QImage::Format_ARGB32_Premultiplied);
    // draw() knows only m_canvas, so the two images trade places around it, without copying
    // pixels. draw() must paint on m_canvas as it finds it: assigning a new image would leave the
    // target's own pixels untouched.
    std::swap(m_canvas, target);
    draw();
    std::swap(m_canvas, target);
}

void drawOnPool(const std::function<void()> &draw) {
    QThreadPool *pool = QThreadPool::globalInstance();
    if (!pool) {
        draw();
        return;
    }
    // Starts at 0, so acquire() blocks until the drawing is done; only that wait keeps the
    // captured references valid. A caller on a pool thread would occupy it while waiting, and in a
    // full pool the drawing might never start.
    QSemaphore drawn;
    pool->start([&draw, &drawn] {
        draw();
        drawn.release();
    });
    drawn.acquire();
}

void drawFrameOnPool(BackgroundPainter &painter, qint64 now) {
    drawOnPool([&painter, now] { painter.frame(now); });
}

std::unique_ptr<BackgroundPainter>
makeBackgroundPainter(const QString &name, std::unique_ptr<home::BackgroundRandom> random) {
    // Names must match in case too. Only the branch taken moves `random` away.
    if (name == QLatin1String("sea"))
        return std::make_unique<SeaPainter>(std::move(random));
    if (name == QLatin1String("jellyfish"))
        return std::make_unique<JellyfishPainter>(std::move(random));
    if (name == QLatin1String("fireworks"))
        return std::make_unique<FireworksPainter>(std::move(random));
    if (name == QLatin1String("particle"))
        return std::make_unique<ParticlePainter>(std::move(random));
    if (name == QLatin1String("snow"))
        return std::make_unique<SnowPainter>(std::move(random));
    return std::make_unique<StarryPainter>(std::move(random));
}

} // namespace t3orb::ui
