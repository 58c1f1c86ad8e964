/*
 * Turns Qt's enter and leave events into the signals entered() and left(), each sent before the
 * base class handles the event, and paints the panel without calling QFrame's own painting.
 */
#include "HoverMenuFrame.h"

#include "Painting.h"
#include "Theme.h"

#include <QPainter>

namespace t3orb::ui {

HoverMenuFrame::HoverMenuFrame(QWidget *parent) : QFrame(parent) {}

void HoverMenuFrame::enterEvent(QEnterEvent *event) {
    emit entered();
    QFrame::enterEvent(event);
}

void HoverMenuFrame::leaveEvent(QEvent *event) {
    emit left();
    QFrame::leaveEvent(event);
}

void HoverMenuFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBorderedRect(painter, rect(), theme::ControlRadius, theme::Raised, theme::Track);
}

} // namespace t3orb::ui
