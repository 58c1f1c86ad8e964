/*
 * Lays out one DPI level with its colour dot, number, slider and exact-value field, and draws its
 * state. The owner sets the current and in-use states, hover comes from the mouse, and all three
 * meet in refreshHighlight. A click or hover is only emitted as a signal; the card does not make
 * itself current.
 */
#include "DpiLevelCard.h"

#include "widgets/MarkedSlider.h"
#include "widgets/NumberField.h"
#include "widgets/Theme.h"
#include "widgets/ThemeSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace t3orb::ui {

namespace {
constexpr qreal BadgeSize = 30;
constexpr int DotSize = 10;
} // namespace

// `level` counts from 0, while the number and accessible names count from 1: level 0 is shown as
// "1" and read as "DPI 1".
DpiLevelCard::DpiLevelCard(int level, QWidget *parent)
    : Card(parent), m_level(level), m_dot(new QLabel(this)),
      m_number(new QLabel(QString::number(level + 1), this)), m_slider(new MarkedSlider(this)),
      m_field(new NumberField(this)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("DPI %1").arg(level + 1));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 16, 22, 18);
    column->setSpacing(4);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    m_dot->setFixedSize(DotSize, DotSize);
    m_number->setStyleSheet(theme::textStyle(18, {}, 700));
    auto *unit = new QLabel(QStringLiteral("DPI"), this);
    unit->setStyleSheet(theme::textStyle(12, theme::TextMuted, 600));
    head->addWidget(m_dot, 0, Qt::AlignVCenter);
    head->addWidget(m_number, 0, Qt::AlignVCenter);
    head->addWidget(unit, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_field->setFixedWidth(104);
    m_field->setAccessibleName(QStringLiteral("DPI %1").arg(level + 1));
    // Child widgets inherit the card's pointing hand, so the field needs its own text cursor.
    m_field->setCursor(Qt::IBeamCursor);
    head->addWidget(m_field);
    column->addLayout(head);

    m_slider->setAccessibleName(QStringLiteral("DPI %1").arg(level + 1));
    column->addWidget(m_slider);
    // Keyboard order: slider first, then the exact number.
    setTabOrder(m_slider, m_field);
}

void DpiLevelCard::setColor(const QString &color) {
    // A string that is no valid colour, an empty one included, gives a muted dot.
    const QColor dot =
        QColor::fromString(color).isValid() ? QColor::fromString(color) : theme::TextMuted;
    m_dot->setStyleSheet(theme::dotStyle(dot, DotSize / 2));
}

// The current card also gets an active slider, an emphasised field and the corner badge; setInUse
// affects the highlight alone.
void DpiLevelCard::setCurrent(bool current) {
    m_current = current;
    m_slider->setActive(current);
    m_field->setEmphasised(current);
    refreshHighlight();
}

void DpiLevelCard::setInUse(bool inUse) {
    m_inUse = inUse;
    refreshHighlight();
}

void DpiLevelCard::refreshHighlight() {
    // Any one reason is enough, so the mouse leaving a current card does not remove its highlight.
    setHighlighted(m_current || m_inUse || m_hovered);
    // The badge depends on m_current alone: a hovered card that becomes current is highlighted
    // already but must still be repainted.
    update();
}

void DpiLevelCard::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        // A left press ends here without reaching Card; other buttons keep the base handling.
        return;
    }
    Card::mousePressEvent(event);
}

void DpiLevelCard::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    refreshHighlight();
    emit hoverChanged(true);
    Card::enterEvent(event);
}

void DpiLevelCard::leaveEvent(QEvent *event) {
    m_hovered = false;
    refreshHighlight();
    emit hoverChanged(false);
    Card::leaveEvent(event);
}

void DpiLevelCard::paintEvent(QPaintEvent *event) {
    // The base paints first, so the badge lies on top of the card's surface.
    Card::paintEvent(event);
    if (!m_current)
        return;
    // The badge: an accent right-angled triangle in the lower right corner, inside the card's
    // rounded outline, with a white check.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = outline();
    QPainterPath card;
    card.addRoundedRect(box, theme::PanelRadius, theme::PanelRadius);
    QPainterPath triangle;
    triangle.moveTo(box.right(), box.bottom() - BadgeSize);
    triangle.lineTo(box.right(), box.bottom());
    triangle.lineTo(box.right() - BadgeSize, box.bottom());
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::Accent);
    // Intersecting with the rounded outline cuts the triangle's square corner to the card's curve.
    painter.drawPath(card.intersected(triangle));
    QPainterPath check;
    // A point is inside the triangle while its distances from the right and bottom edges add up to
    // less than 30. This one, the farthest of the check, gives 13.5 + 8.5 = 22.
    check.moveTo(box.right() - 13.5, box.bottom() - 8.5);
    check.lineTo(box.right() - 10, box.bottom() - 5);
    check.lineTo(box.right() - 4, box.bottom() - 12);
    painter.setPen(QPen(theme::Text, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

} // namespace t3orb::ui
