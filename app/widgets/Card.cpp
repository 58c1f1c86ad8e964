#include "Card.h"

#include "Theme.h"

#include <QPainter>

namespace t3orb::ui {

Card::Card(QWidget *parent) : QFrame(parent) {
    // The card paints itself; the style sheet's background would square its corners.
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    // What sits on the card shows the card through it (the program's sheet paints every widget
    // in the page colour).
    setStyleSheet(QStringLiteral("QWidget { background-color: transparent; }"));
}

void Card::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QRectF Card::outline() const {
    return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
}

void Card::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(theme::Panel);
    painter.setPen(QPen(m_highlighted ? theme::Highlight : theme::PanelBorder, 1));
    painter.drawRoundedRect(outline(), theme::PanelRadius, theme::PanelRadius);
}

} // namespace t3orb::ui
