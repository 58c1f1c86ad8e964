#include "BackgroundCanvas.h"

#include "FrameLoop.h"

#include <QPainter>

namespace t3orb::ui {

BackgroundCanvas::BackgroundCanvas(std::unique_ptr<BackgroundPainter> painter,
                                   std::function<qint64()> clock, QWidget *parent)
    : QWidget(parent), m_painter(std::move(painter)), m_clock(std::move(clock)),
      m_loop(new FrameLoop(this, [this] { stepFrame(m_clock()); })),
      m_pixelRatio([this] { return devicePixelRatioF(); }) {}

BackgroundCanvas::~BackgroundCanvas() = default;

void BackgroundCanvas::setRunning(bool running) {
    m_loop->setRunning(running);
}

bool BackgroundCanvas::isRunning() const {
    return m_loop->isRunning();
}

void BackgroundCanvas::stepFrame(qint64 now) {
    if (!m_started)
        return;
    // A window moved to a screen of another pixel ratio keeps its size: no resize event says so.
    if (const qreal ratio = m_pixelRatio(); ratio != m_drawnRatio) {
        m_drawnRatio = ratio;
        m_painter->resize(size(), ratio, now);
    }
    m_painter->frame(now);
    update();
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
        painter.drawImage(QRectF(rect()), canvas);
    }
    m_loop->painted();
}

} // namespace t3orb::ui
