#include "BackgroundCanvas.h"

#include "FrameLoop.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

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

bool holdsOpaqueBytes(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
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
    if (m_painter->coversEveryPixel()) {
        m_painter->advance(now);
        m_canvasCurrent = false;
        update();
        return true;
    }
    drawFrameOnPool(*m_painter, now);
    if (!m_painter->canvasChanged())
        return false; // the window shows this frame already
    update();
    return true;
}

bool BackgroundCanvas::drawIntoWindow(QPainter &painter) {
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!m_painter->coversEveryPixel() || !device || device->devType() != QInternal::Image ||
        painter.hasClipping())
        return false;
    // A window of 32-bit pixels holds an opaque frame as the same bytes in any of these formats.
    auto *window = static_cast<QImage *>(device);
    const QImage &canvas = m_painter->canvas();
    const qreal ratio = canvas.devicePixelRatio();
    if (!holdsOpaqueBytes(window->format()) ||
        canvas.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // The widget on whole pixels of the window, at the canvas's ratio, unturned.
    const QTransform toWindow = painter.deviceTransform();
    if (toWindow.type() > QTransform::TxScale || !qFuzzyCompare(toWindow.m11(), ratio) ||
        !qFuzzyCompare(toWindow.m22(), ratio))
        return false;
    const QPoint at(qRound(toWindow.dx()), qRound(toWindow.dy()));
    if (std::abs(toWindow.dx() - at.x()) > 1e-6 || std::abs(toWindow.dy() - at.y()) > 1e-6)
        return false;
    // Every pixel of it inside the window and in what Qt paints now: the pixels around it belong
    // to other widgets.
    const QRect part(at, canvas.size());
    const QRegion painted = engine->systemClip();
    if (!window->rect().contains(part) || painted.isEmpty() || !(QRegion(part) - painted).isEmpty())
        return false;
    QImage target(window->bits() + part.top() * window->bytesPerLine() + part.left() * 4,
                  part.width(), part.height(), window->bytesPerLine(),
                  QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    painter.end(); // nothing of its own goes into the window now
    drawOnPool([&] { m_painter->drawInto(target); });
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
    m_canvasCurrent = true;
}

void BackgroundCanvas::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QImage &canvas = m_painter->canvas();
    if (m_painter->coversEveryPixel() && !canvas.isNull() && !m_canvasCurrent) {
        if (drawIntoWindow(painter)) {
            m_loop->painted();
            return;
        }
        // Part of the widget, or a device the frame cannot be drawn into: the canvas shows it.
        drawOnPool([this] { m_painter->draw(); });
        m_canvasCurrent = true;
    }
    if (canvas.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(rect()), shownAs(canvas, painter.paintEngine()->paintDevice()));
    }
    m_loop->painted();
}

} // namespace t3orb::ui
