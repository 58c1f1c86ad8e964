/*
 * Paints the battery outline, its fill or bolt, and the text from values that setState works out
 * once through the battery helpers. setState stores them, then asks for a new layout and a
 * repaint; sizeHint and paintEvent only read them. Both use the same constants and textFont, so
 * the reserved width and the drawing must be changed together.
 */
#include "BatteryView.h"

#include "settings/BatteryIndicator.h"

#include <QPainter>
#include <QPainterPath>

namespace t3orb::ui {

namespace {
constexpr QSizeF Body{24, 12};
constexpr qreal Nub = 2.5;
constexpr qreal Gap = 8;

QFont textFont(QFont font) {
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}
} // namespace

BatteryView::BatteryView(QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_StyledBackground, false);
}

void BatteryView::setState(int level, int chargeFlag, bool wired, const QString &chargingText) {
    m_text = battery::text(level, chargeFlag, chargingText);
    m_color = QColor::fromString(battery::color(level, wired));
    m_wired = wired;
    m_fill = battery::fillShare(level);
    setAccessibleName(m_text);
    // The size policy is fixed, so a longer or shorter text gets its new width only if the layout
    // asks sizeHint again.
    updateGeometry();
    update();
}

QSize BatteryView::sizeHint() const {
    const QFontMetrics metrics(textFont(font()));
    // The fixed part is int(24 + 2.5 + 8) = 34, plus 2 spare: a 30 px text gives 66. Painting
    // starts the text at 0.75 + 24 + 10.5 = 35.25, so it ends at 65.25, just inside.
    return {int(Body.width() + Nub + Gap) + metrics.horizontalAdvance(m_text) + 2,
            std::max(24, metrics.height())};
}

void BatteryView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 px pen falls outside the rectangle; starting at 0.75 keeps the left stroke
    // from being cut off.
    const QRectF body(0.75, (height() - Body.height()) / 2, Body.width(), Body.height());
    painter.setPen(QPen(m_color, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(body.right() + 0.5, body.center().y() - 2.5, Nub, 5), 1, 1);

    // Leaves 19 by 7 px for the charge, clear of the outline's stroke. A share of 0.5 fills 9.5 px
    // from the left.
    const QRectF inside = body.adjusted(2.5, 2.5, -2.5, -2.5);
    if (m_wired) {
        QPainterPath bolt;
        const QPointF c = inside.center();
        // Six points, the last three mirroring the first three through the centre; the tips reach
        // 1 px beyond the inner area.
        bolt.moveTo(c.x() + 1.5, inside.top() - 1);
        bolt.lineTo(c.x() - 3, c.y() + 0.8);
        bolt.lineTo(c.x() - 0.2, c.y() + 0.8);
        bolt.lineTo(c.x() - 1.5, inside.bottom() + 1);
        bolt.lineTo(c.x() + 3, c.y() - 0.8);
        bolt.lineTo(c.x() + 0.2, c.y() - 0.8);
        bolt.closeSubpath();
        painter.drawPath(bolt);
    } else if (m_fill > 0) {
        painter.drawRoundedRect(
            QRectF(inside.left(), inside.top(), inside.width() * m_fill, inside.height()), 1.5,
            1.5);
    }

    painter.setFont(textFont(font()));
    painter.setPen(m_color);
    painter.drawText(QRectF(body.right() + Nub + Gap, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace t3orb::ui
