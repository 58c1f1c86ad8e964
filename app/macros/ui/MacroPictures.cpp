/*
 * Draws the overlay's icons straight onto the caller's painter as strokes and filled shapes. Sizes
 * are mostly fractions of the box's shorter side, so an icon grows with its box and stays centred
 * when the box is not square, while pen widths are fixed or have a lower limit to stay visible
 * when small. The public functions save the painter, set their own pen and brush and restore it at
 * the end, so one drawing leaves no state behind for the next. The local helpers do not save, and
 * their callers must set again what a helper changes.
 */
#include "MacroPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace t3orb::ui::macropictures {

namespace {

QPen line(const QColor &colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Fills a triangle whose point is at tip and which looks along angleDeg, counted counter-clockwise
// from the right. The sine is negated because y grows downwards on screen. For angle 0 and size
// 10, back is (10, 0) and side is (0, 6), so the base corners lie 10 to the left of the tip and 6
// above and below it. The painter is left without a pen and with a filled brush.
void arrowHead(QPainter &painter, QPointF tip, qreal angleDeg, qreal size, const QColor &colour) {
    const qreal a = qDegreesToRadians(angleDeg);
    const QPointF back(std::cos(a) * size, -std::sin(a) * size);
    const QPointF side(-back.y() * 0.6, back.x() * 0.6);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - back + side);
    head.lineTo(tip - back - side);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(head);
}

} // namespace

void loopMode(QPainter &painter, const QRectF &rect, int mode, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    const QRectF ring(rect.center().x() - s * 0.38, rect.center().y() - s * 0.38, s * 0.76,
                      s * 0.76);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(line(colour, std::max(1.5, s * 0.08)));
    if (mode == 0) {
        // Once through, then repeat: an open arc with the count mark.
        painter.drawArc(ring, 60 * 16, 280 * 16);
    } else {
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
        // runs from 100 to 400 degrees, which is 40, and leaves a gap of 60 degrees at the upper
        // right; mode 0 ends at 340 and leaves 80.
        painter.drawArc(ring, 100 * 16, 300 * 16);
    }
    // These must stay equal to the start angles passed to drawArc above, or the arrow head comes
    // loose from the end of the arc.
    const qreal start = mode == 0 ? 60 : 100;
    const qreal r = ring.width() / 2;
    const QPointF tip(ring.center().x() + r * std::cos(qDegreesToRadians(start)),
                      ring.center().y() - r * std::sin(qDegreesToRadians(start)));
    // The counter-clockwise tangent at the start is start + 90; another 180 turns it round, so the
    // head points clockwise into the gap. Mode 0 gives 330 degrees, down and to the right.
    arrowHead(painter, tip, start + 90 + 180, s * 0.16, colour);

    const QPointF c = ring.center();
    const qreal m = s * 0.12;
    // The arrow head took away the pen and left a filled brush, so both are set again; otherwise
    // the bars below would not show.
    painter.setPen(line(colour, std::max(1.2, s * 0.07)));
    painter.setBrush(Qt::NoBrush);
    // Mode 1 and unknown modes reach the default and keep the bare ring, without a mark.
    switch (mode) {
    case 0: // a single step: one bar
        painter.drawLine(QPointF(c.x(), c.y() - m * 1.2), QPointF(c.x(), c.y() + m * 1.2));
        break;
    case 2: // held: a filled dot
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(c, m, m);
        break;
    case 3: // another key: two different marks
        painter.drawLine(QPointF(c.x() - m, c.y() - m * 0.5), QPointF(c.x() + m, c.y() - m * 0.5));
        painter.drawEllipse(QPointF(c.x(), c.y() + m * 0.7), m * 0.35, m * 0.35);
        break;
    case 4: // the same key: two equal bars
        painter.drawLine(QPointF(c.x() - m, c.y() - m * 0.5), QPointF(c.x() + m, c.y() - m * 0.5));
        painter.drawLine(QPointF(c.x() - m, c.y() + m * 0.5), QPointF(c.x() + m, c.y() + m * 0.5));
        break;
    default:
        break;
    }
    painter.restore();
}

void mouseButton(QPainter &painter, const QRectF &rect, int button, const QColor &colour,
                 const QColor &lit) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal h = rect.height();
    const qreal w = h * 0.66;
    const QRectF body(rect.center().x() - w / 2, rect.top(), w, h);
    const qreal split = body.top() + h * 0.42;
    QPainterPath shell;
    // A corner radius of half the width makes the top and bottom full half circles.
    shell.addRoundedRect(body, w / 2, w / 2);
    QPainterPath left, right;
    left.addRect(QRectF(body.left(), body.top(), w / 2, split - body.top()));
    right.addRect(QRectF(body.center().x(), body.top(), w / 2, split - body.top()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit);
    // The button's rectangle is cut to the shell so that the light does not spill past the rounded
    // corner. It is filled before the outline is drawn, which keeps the lines on top.
    if (button == 0)
        painter.drawPath(shell.intersected(left));
    if (button == 2)
        painter.drawPath(shell.intersected(right));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(line(colour, 1.4));
    painter.drawPath(shell);
    painter.drawLine(QPointF(body.left(), split), QPointF(body.right(), split));
    painter.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), split));
    const QRectF wheel(body.center().x() - w * 0.09, body.top() + h * 0.12, w * 0.18, h * 0.18);
    // Both branches have to be brushes, since "no fill" cannot be said with a colour. An unlit
    // wheel is hollow, and the dividing line shows through it.
    painter.setBrush(button == 1 ? lit : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(wheel, w * 0.09, w * 0.09);
    // The two side buttons on the left flank, forward above back.
    for (int side : {4, 3}) {
        // The keys are 0.12 of the height tall, so they cover 0.50 to 0.62 and 0.66 to 0.78, below
        // the button line at 0.42 and with a small gap between them.
        const qreal y = body.top() + h * (side == 4 ? 0.50 : 0.66);
        const QRectF key(body.left() - w * 0.02, y, w * 0.14, h * 0.12);
        painter.setBrush(button == side ? lit : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(key, 1.5, 1.5);
    }
    painter.restore();
}

// The hands show four o'clock: the long one goes straight up, the shorter one to the right and
// about 30 degrees below the horizontal.
void clock(QPainter &painter, const QRectF &rect, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    const QPointF c = rect.center();
    painter.setPen(line(colour, std::max(1.4, s * 0.09)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, s * 0.42, s * 0.42);
    painter.drawLine(c, QPointF(c.x(), c.y() - s * 0.24));
    painter.drawLine(c, QPointF(c.x() + s * 0.18, c.y() + s * 0.1));
    painter.restore();
}

void pencil(QPainter &painter, const QRectF &rect, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    // From here the origin is the middle of the box and the axes are turned by 45 degrees, so the
    // pencil can be described upright. Its point, at positive y, ends up at the lower left. The
    // restore at the end undoes the turn as well.
    painter.translate(rect.center());
    painter.rotate(45);
    painter.setPen(line(colour, std::max(1.3, s * 0.08)));
    painter.setBrush(Qt::NoBrush);
    const qreal w = s * 0.22;
    // The shaft runs from -0.42 to 0.20 of the size, and the tip below starts at that same 0.20;
    // change both together.
    painter.drawRect(QRectF(-w / 2, -s * 0.42, w, s * 0.62));
    QPainterPath tip;
    tip.moveTo(-w / 2, s * 0.2);
    tip.lineTo(0, s * 0.42);
    tip.lineTo(w / 2, s * 0.2);
    painter.drawPath(tip);
    painter.restore();
}

void moveArrows(QPainter &painter, const QRectF &rect, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    const QPointF c = rect.center();
    painter.setPen(line(colour, std::max(1.3, s * 0.08)));
    // Both shafts come before the heads because arrowHead drops the pen. They end at 0.36, inside
    // the heads, which reach from 0.27 to 0.45, so no gap shows at the joint.
    painter.drawLine(QPointF(c.x() - s * 0.36, c.y()), QPointF(c.x() + s * 0.36, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - s * 0.36), QPointF(c.x(), c.y() + s * 0.36));
    const qreal h = s * 0.18;
    arrowHead(painter, QPointF(c.x() + s * 0.45, c.y()), 0, h, colour);
    arrowHead(painter, QPointF(c.x() - s * 0.45, c.y()), 180, h, colour);
    arrowHead(painter, QPointF(c.x(), c.y() - s * 0.45), 90, h, colour);
    arrowHead(painter, QPointF(c.x(), c.y() + s * 0.45), 270, h, colour);
    painter.restore();
}

void plus(QPainter &painter, const QRectF &rect, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height()) * 0.3;
    const QPointF c = rect.center();
    painter.setPen(line(colour, 1.6));
    painter.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
    painter.restore();
}

void cross(QPainter &painter, const QRectF &rect, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height()) * 0.25;
    const QPointF c = rect.center();
    painter.setPen(line(colour, 1.6));
    painter.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
    painter.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
    painter.restore();
}

void tick(QPainter &painter, const QRectF &rect, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    const QPointF c = rect.center();
    painter.setPen(line(colour, 1.8));
    // A polyline is not filled, so the caller's brush does not matter here.
    painter.drawPolyline(QList<QPointF>{{c.x() - s * 0.3, c.y()},
                                        {c.x() - s * 0.08, c.y() + s * 0.22},
                                        {c.x() + s * 0.32, c.y() - s * 0.22}});
    painter.restore();
}

void marker(QPainter &painter, const QRectF &rect, bool press, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect.center();
    // Here w is half the width but h the full height. A box of 16 by 10 gives w = 8 and h = 6, a
    // triangle 16 wide and 6 high; a box of 40 by 10 gives the same, as the height limits it.
    const qreal w = std::min(rect.width(), rect.height() * 1.6) / 2;
    const qreal h = w * 0.75;
    QPainterPath path;
    if (press) {
        path.moveTo(c.x() - w, c.y() - h / 2);
        path.lineTo(c.x() + w, c.y() - h / 2);
        path.lineTo(c.x(), c.y() + h / 2);
    } else {
        path.moveTo(c.x() - w, c.y() + h / 2);
        path.lineTo(c.x() + w, c.y() + h / 2);
        path.lineTo(c.x(), c.y() - h / 2);
    }
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.restore();
}

} // namespace t3orb::ui::macropictures
