#include "HoverMenuFrame.h"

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
    painter.setPen(QPen(theme::Track, 1));
    painter.setBrush(theme::Raised);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::ControlRadius,
                            theme::ControlRadius);
}

} // namespace t3orb::ui
