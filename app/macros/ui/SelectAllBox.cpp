/*
 * Paints a tick box with a text label and reports clicks through the inherited QAbstractButton
 * signals. A click does not change the tick: that happens when setState is called, which stores
 * the value and asks for a repaint, and paintEvent then picks fill, border and mark from it.
 */
#include "SelectAllBox.h"

#include "widgets/Painting.h"
#include "widgets/Theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace t3orb::ui {

namespace {
constexpr int Box = 16;
constexpr int Gap = 8;
} // namespace

SelectAllBox::SelectAllBox(QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
}

void SelectAllBox::setState(Qt::CheckState state) {
    if (state == m_state)
        return;
    m_state = state;
    update();
}

QSize SelectAllBox::sizeHint() const {
    // A text 60 pixels wide gives 16 + 8 + 60 + 2 = 86 by 28 pixels.
    return QSize(Box + Gap + fontMetrics().horizontalAdvance(text()) + 2, 28);
}

void SelectAllBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half-checked counts as on, so both marks sit on the accent fill; the focus ring shows on an
    // unchecked box only.
    const bool on = m_state != Qt::Unchecked;
    const QRectF box =
        drawBorderedRect(painter, QRectF(0, (height() - Box) / 2.0, Box, Box), 4,
                         on ? theme::Accent : QColor(Qt::transparent),
                         on ? QColor(Qt::transparent)
                            : (showsFocus(*this) ? theme::FocusRing : theme::TrackInactive));
    painter.setPen(QPen(theme::Text, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = box.center();
    if (m_state == Qt::Checked)
        painter.drawPolyline(
            QList<QPointF>{c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4, -3)});
    else if (m_state == Qt::PartiallyChecked)
        painter.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
    painter.setPen(isEnabled() ? theme::Text : theme::TextDisabled);
    painter.drawText(QRectF(Box + Gap, 0, width() - Box - Gap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

void SelectAllBox::keyPressEvent(QKeyEvent *event) {
    // Other keys, Space among them, keep the base class handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace t3orb::ui
