/*
 * Draws the bordered boxes and focus rings that painted widgets share. A pen paints to both sides
 * of its path, so the paths are pulled inward to keep the line within the given rectangle.
 */
#include "Painting.h"

#include "Theme.h"

#include <QPainter>
#include <QWidget>

namespace t3orb::ui {

QRectF borderOutline(const QRectF &area) {
    // An area from 0 to 10 gives a path from 0.5 to 9.5, whose line fills pixels 0 and 9.
    return area.adjusted(0.5, 0.5, -0.5, -0.5);
}

QRectF drawBorderedRect(QPainter &painter, const QRectF &area, qreal radius, const QBrush &fill,
                        const QPen &border) {
    const QRectF outline = borderOutline(area);
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(outline, radius, radius);
    return outline;
}

QRectF drawBorderedRect(QPainter &painter, const QRectF &area, qreal radius, const QBrush &fill,
                        const QColor &border) {
    return drawBorderedRect(painter, area, radius, fill,
                            border.alpha() ? QPen(border, 1) : QPen(Qt::NoPen));
}

void drawFocusRing(QPainter &painter, const QRectF &rect, qreal radius) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme::FocusRing, 1.5));
    // 0.75 is half the pen's width, so the ring's outer edge meets the edge of `rect`.
    painter.drawRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    painter.restore();
}

bool showsFocus(const QWidget &widget) {
    // Qt marks the window while focus moves by keyboard; a click clears the mark.
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace t3orb::ui
