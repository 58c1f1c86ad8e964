#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The small drawings of the macro overlay, painted rather than loaded so that they follow the
// colour of the control they sit on.
namespace t3orb::ui::macropictures {

// A loop mode's icon: a circling arrow with the mode's mark inside.
void loopMode(QPainter &painter, const QRectF &rect, int mode, const QColor &colour);
// A mouse seen from above with button 0..4 (left, middle, right, back, forward) lit; an unknown
// button lights nothing.
void mouseButton(QPainter &painter, const QRectF &rect, int button, const QColor &colour,
                 const QColor &lit);
void clock(QPainter &painter, const QRectF &rect, const QColor &colour);
void pencil(QPainter &painter, const QRectF &rect, const QColor &colour);
// Four-way arrows, the mark of a pointer move.
void moveArrows(QPainter &painter, const QRectF &rect, const QColor &colour);
void plus(QPainter &painter, const QRectF &rect, const QColor &colour);
void cross(QPainter &painter, const QRectF &rect, const QColor &colour);
void tick(QPainter &painter, const QRectF &rect, const QColor &colour);
// A small triangle pointing down (a press) or up (a release).
void marker(QPainter &painter, const QRectF &rect, bool press, const QColor &colour);

} // namespace t3orb::ui::macropictures
