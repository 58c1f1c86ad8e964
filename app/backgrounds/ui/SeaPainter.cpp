#include "SeaPainter.h"

#include "Sprites.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace t3orb::ui {

void SeaPainter::resize(QSize size, qreal pixelRatio, qint64) {
    if (!m_sea)
        m_sea.emplace(random(), QSizeF(size));
    else
        m_sea->resize(QSizeF(size));
    if (m_canvas.devicePixelRatio() != pixelRatio)
        m_bubbles.clear();
    makeCanvas(size, pixelRatio, QColor(0, 10, 30));
    m_light.prepare(m_canvas.size(), std::hypot(size.width(), size.height()) / 2 * pixelRatio);
}

void SeaPainter::pointerMoved(QPointF position, qint64 now) {
    if (m_sea)
        m_sea->pointerMoved(position, now);
}

void SeaPainter::advance(qint64) {
    if (m_sea)
        m_sea->advance();
}

void SeaPainter::draw() {
    if (!m_sea)
        return;
    const QSizeF size = m_sea->size();
    // The brightness pulses by less than a colour level a frame. In steps of 1/512 (about half
    // a level of the brightest channel each) the light keeps its colours for several frames,
    // which are then a copy of the last one instead of a new drawing.
    const double b = std::round(m_sea->brightness() * 512) / 512;
    if (b != m_lightBrightness) {
        m_lightBrightness = b;
        const QGradientStops stops{{0, hsla(195, 0.8, 0.6 * b)},
                                   {0.2, hsla(195, 1.0, 0.4 * b)},
                                   {1, hsla(220, 1.0, 0.05 * b)}};
        m_lightColours =
            RadialBackdrop::coloursOf([&stops](double t) { return gradientAt(stops, t); });
    }
    const qreal ratio = m_canvas.devicePixelRatio();
    m_light.fill(m_canvas, QPointF(size.width() / 2, size.height() / 2) * ratio, m_lightColours);

    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const home::SeaWorld::Manta &manta : m_sea->mantas())
        drawManta(painter, manta);
    for (const home::SeaWorld::Bubble &bubble : m_sea->bubbles())
        drawBubble(painter, bubble);
}

// A manta seen from above in its own units (about 280 across, head up): wings that beat, a
// whip of a tail and two head fins that curl.
void SeaPainter::drawManta(QPainter &painter, const home::SeaWorld::Manta &manta) const {
    const double scale = manta.scale(m_sea->size().height());
    const int k = manta.shade();
    const double beat = std::sin(manta.phases[0]) * 26;
    const double tailSwing = std::sin(manta.phases[1]) * 16;
    const double finCurl = std::sin(manta.phases[2]) * 6;

    painter.save();
    painter.translate(manta.position);
    painter.rotate(manta.heading * 180 / std::numbers::pi);
    painter.scale(scale, scale);

    QLinearGradient skin(-140, 0, 140, 0);
    const QColor edge = hsla(200, 0.6, (10 + k) / 100.0);
    const QColor middle = hsla(200, 0.6, (20 + k) / 100.0);
    skin.setColorAt(0, edge);
    skin.setColorAt(0.1, edge);
    skin.setColorAt(0.5, middle);
    skin.setColorAt(0.9, edge);
    skin.setColorAt(1, edge);
    const QColor plate = hsla(200, 1.0, (5 + k) / 100.0);

    // Tail first, so the body covers its root.
    QPainterPath tail;
    tail.moveTo(0, 40);
    tail.cubicTo(tailSwing * 0.3, 100, tailSwing, 140, tailSwing * 0.6, 190);
    painter.setPen(QPen(QBrush(skin), 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tail);

    QPainterPath body;
    body.moveTo(0, -52);
    body.cubicTo(38, -58, 96, -28 + beat * 0.4, 140, 6 + beat);
    body.cubicTo(104, 18 + beat * 0.5, 52, 30, 14, 56);
    body.quadTo(0, 66, -14, 56);
    body.cubicTo(-52, 30, -104, 18 + beat * 0.5, -140, 6 + beat);
    body.cubicTo(-96, -28 + beat * 0.4, -38, -58, 0, -52);
    painter.setPen(Qt::NoPen);
    painter.setBrush(skin);
    painter.drawPath(body);

    QPainterPath fins;
    for (const int side : {-1, 1}) {
        fins.moveTo(side * 14, -50);
        fins.cubicTo(side * 20, -70, side * (30 + finCurl), -84, side * (20 + finCurl), -92);
        fins.cubicTo(side * (12 + finCurl), -80, side * 10, -66, side * 6, -52);
        fins.closeSubpath();
    }
    painter.drawPath(fins);

    QPainterPath head;
    head.moveTo(-24, -50);
    head.quadTo(0, -58, 24, -50);
    head.quadTo(20, -34, 0, -30);
    head.quadTo(-20, -34, -24, -50);
    painter.setBrush(plate);
    painter.drawPath(head);

    painter.setPen(QPen(plate, 1.5));
    for (int i = 0; i < 5; ++i) {
        const double y = -24 + i * 7;
        painter.drawLine(QPointF(-16, y), QPointF(-26, y + 3));
        painter.drawLine(QPointF(16, y), QPointF(26, y + 3));
    }
    painter.restore();
}

// A bubble's glass: the gradient's own opacities at full strength; the bubble's opacity is
// applied twice when it is drawn, once for the colours and once for the bubble as a whole.
const QImage &SeaPainter::bubbleSprite(int radius) {
    QImage &sprite = m_bubbles[radius];
    if (sprite.isNull()) {
        const qreal ratio = m_canvas.devicePixelRatio();
        const int side = qMax(2, qRound(2 * radius * ratio));
        sprite = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double r = side / 2.0;
        QRadialGradient glass(QPointF(r, r) - QPointF(r / 5, r / 5), r);
        glass.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.9f));
        glass.setColorAt(0.6, QColor(200, 230, 255, 153));
        glass.setColorAt(1, QColor(100, 150, 255, 51));
        painter.setBrush(glass);
        painter.drawEllipse(QPointF(r, r), r, r);
        painter.end();
        sprite.setDevicePixelRatio(ratio);
    }
    return sprite;
}

void SeaPainter::drawBubble(QPainter &painter, const home::SeaWorld::Bubble &bubble) {
    const int radius = qMax(1, static_cast<int>(std::lround(bubble.radius)));
    const double o = bubble.opacity;
    painter.setOpacity(o * o);
    painter.drawImage(bubble.position - QPointF(radius, radius), bubbleSprite(radius));
    const QPointF shine = bubble.position - QPointF(radius * 0.35, radius * 0.35);
    const double r = radius / 4.0;
    painter.setOpacity(o);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(shine, r, r);
    painter.setOpacity(1);
}

} // namespace t3orb::ui
