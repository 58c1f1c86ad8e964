#pragma once

#include <QRectF>

class QPainter;
class QWidget;

namespace t3orb::ui {

// The ring every painted control draws around itself while it has keyboard focus, so the focus
// looks the same across the program.
void drawFocusRing(QPainter &painter, const QRectF &rect, qreal radius);

// True when the widget shows keyboard focus (given by Tab or a shortcut, not by a click).
bool showsFocus(const QWidget &widget);

} // namespace t3orb::ui
