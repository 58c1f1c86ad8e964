#pragma once

#include <QRectF>

class QBrush;
class QColor;
class QPainter;
class QPen;
class QWidget;

namespace t3orb::ui {

// Where a one-pixel line around `area` runs: half a pixel inside its edges, so the line covers
// whole pixels instead of blurring over two.
QRectF borderOutline(const QRectF &area);

// The bordered rounded rectangle of panels, rows, fields and menus: `fill` inside a `border` line
// along borderOutline(area). The painter keeps the pen and brush, as if set by hand. Returns the
// outline, for what the caller draws inside it.
QRectF drawBorderedRect(QPainter &painter, const QRectF &area, qreal radius, const QBrush &fill,
                        const QPen &border);
// The same with a one-pixel line of `border`; a transparent colour draws no line.
QRectF drawBorderedRect(QPainter &painter, const QRectF &area, qreal radius, const QBrush &fill,
                        const QColor &border);

// The ring every painted control draws around itself while it has keyboard focus, so the focus
// looks the same across the program.
void drawFocusRing(QPainter &painter, const QRectF &rect, qreal radius);

// True when the widget shows keyboard focus (given by Tab or a shortcut, not by a click).
bool showsFocus(const QWidget &widget);

} // namespace t3orb::ui
