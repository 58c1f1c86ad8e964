#include "Card.h"

#include "Painting.h"
#include "Theme.h"
#include "ThemeSheets.h"

#include <QPainter>

namespace t3orb::ui {

Card::Card(QWidget *parent) : QFrame(parent) {
    // The card paints itself; the style sheet's background would square its corners.
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    // What sits on the card shows the card through it (the program's sheet paints every widget
    // in the page colour).
    setStyleSheet(theme::clearStyle());
}

void Card::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QRectF Card::outline() const {
    return borderOutline(rect());
}

void Card::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBorderedRect(painter, rect(), theme::PanelRadius, theme::Panel,
                     m_highlighted ? theme::Highlight : theme::PanelBorder);
}

} // namespace t3orb::ui
