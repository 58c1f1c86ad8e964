#include "BackgroundCanvas.h"

#include "FrameLoop.h"

#include <QPaintEngine>
#include <QPainter>

namespace t3orb::ui {

namespace {

// Every canvas is opaque, drawn in premultiplied ARGB; a window without an alpha channel keeps
// its pixels as RGB32, the same bytes with the alpha ignored. Seen as that format (no copy), the
// canvas is copied to the window row by row instead of blended pixel by pixel, which QPainter
// spreads over threads that cost more than the copy. A canvas that must be scaled (the
// fireworks keep at most 1.5 pixels per window pixel) is shown as it is, since the two formats
// take different scaling paths that do not give the same pixels.
QImage shownAs(const QImage &canvas, const QPaintDevice *target) {
    if (target->devType() != QInternal::Image)
        return canvas;
    const auto *window = static_cast<const QImage *>(target);
    if (window->format() != QImage::Format_RGB32 ||
        canvas.format() != QImage::Format_ARGB32_Premultiplied ||
        !qFuzzyCompare(canvas.devicePixelRatio(), window->devicePixelRatio()))
        return canvas;
    QImage opaque(canvas.constBits(), canvas.width(), canvas.height(), canvas.bytesPerLine(),
                  QImage::Format_RGB32);
    opaque.setDevicePixelRatio(canvas.devicePixelRatio());
    return opaque;
}

} // namespace

BackgroundCanvas::BackgroundCanvas(std::unique_ptr<BackgroundPainter> painter,
                                   std::function<qint64()> clock, QWidget *parent)
    : QWidget(parent), m_painter(std::move(painter)), m_clock(std::move(clock)),
      m_loop(new FrameLoop(this, [this] { return advance(m_clock()); })),
      m_pixelRatio([this] { return devicePixelRatioF(); }) {
    // The canvas covers every pixel of the widget: what lies under it is never painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BackgroundCanvas::~BackgroundCanvas() = default;

void BackgroundCanvas::setRunning(bool running) {
    m_loop->setRunning(running);
}

bool BackgroundCanvas::isRunning() const {
    return m_loop->isRunning();
}

void BackgroundCanvas::stepFrame(qint64 now) {
    advance(now);
}

bool BackgroundCanvas::advance(qint64 now) {
    if (!m_started)
        return false;
    // A window moved to a screen of another pixel ratio keeps its size: no resize event says so.
    if (const qreal ratio = m_pixelRatio(); ratio != m_drawnRatio) {
        m_drawnRatio = ratio;
        m_painter->resize(size(), ratio, now);
    }
    drawFrameOnPool(*m_painter, now);
    if (!m_painter->canvasChanged())
        return false; // the window shows this frame already
    update();
    return true;
}

void BackgroundCanvas::pointerMoved(QPointF position, qint64 now) {
    m_painter->pointerMoved(position, now);
}

void BackgroundCanvas::pointerPressed(QPointF position, qint64 now) {
    m_painter->pointerPressed(position, now);
}

void BackgroundCanvas::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (size().isEmpty())
        return;
    const qint64 now = m_clock();
    m_drawnRatio = m_pixelRatio();
    m_painter->resize(size(), m_drawnRatio, now);
    m_started = true;
    // Draw at once, so the window never shows an empty canvas.
    m_painter->frame(now);
}

void BackgroundCanvas::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QImage &canvas = m_painter->canvas();
    if (canvas.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(rect()), shownAs(canvas, painter.paintEngine()->paintDevice()));
    }
    m_loop->painted();
}

} // namespace t3orb::ui
