/*
 * Draws a checkable button by hand, while QAbstractButton keeps the checked state and turns mouse
 * clicks and Space into toggles. sizeHint and paintEvent both take their font from labelFont, so
 * the width that is measured fits the text that is drawn. The size policy is fixed, so a layout
 * keeps the widget at the hinted size.
 */
#include "TickBox.h"

#include "AccessibleRole.h"
#include "Painting.h"
#include "Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace t3orb::ui {

namespace {
constexpr qreal Box = 18;
constexpr qreal Gap = 8;

QFont labelFont(QFont font) {
    font.setPixelSize(14);
    return font;
}
} // namespace

TickBox::TickBox(const QString &text, QWidget *parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleRole(this, QAccessible::CheckBox);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves; paintEvent asks underMouse() and would
    // otherwise leave a stale hover colour.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TickBox::sizeHint() const {
    const QFontMetrics metrics(labelFont(font()));
    // For a text 100 px wide the hint is 26 + 100 + 6 = 132; paintEvent starts the text at 1 + 18
    // + 8 = 27, which leaves 5 px spare.
    return {int(Box + Gap) + metrics.horizontalAdvance(text()) + 6,
            std::max(28, metrics.height() + 8)};
}

void TickBox::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TickBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, (height() - Box) / 2, Box, Box);
    // A box that cannot be changed now (the standard delay while a macro records) must look it.
    const bool enabled = isEnabled();
    const bool hovered = enabled && underMouse();
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(!enabled  ? theme::AccentDisabled
                         : hovered ? theme::AccentActive
                                   : theme::Accent);
        painter.drawRoundedRect(box, 4, 4);
        QPainterPath tick;
        tick.moveTo(box.left() + 4.5, box.center().y() + 0.5);
        tick.lineTo(box.left() + 7.5, box.center().y() + 3.5);
        tick.lineTo(box.right() - 4, box.top() + 5.5);
        painter.setPen(QPen(enabled ? theme::Text : theme::TextDisabled, 2, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setBrush(theme::Field);
        painter.setPen(QPen(hovered ? theme::TextSoft : theme::TrackInactive, 1.5));
        // Half of the 1.5 px pen lies outside the path, so the 0.75 inset keeps the outline within
        // the 18 px square that the filled box covers.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    painter.setFont(labelFont(font()));
    painter.setPen(enabled ? theme::Text : theme::TextDisabled);
    painter.drawText(QRectF(box.right() + Gap, 0, width() - box.right() - Gap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    if (showsFocus(*this))
        drawFocusRing(painter, QRectF(rect()), 6);
}

} // namespace t3orb::ui
