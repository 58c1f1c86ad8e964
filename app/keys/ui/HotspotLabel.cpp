/*
 * Draws one label box and turns mouse, key, focus and drop input into signals. A click or hover is
 * merely reported here: the look changes once the owner answers with setSelected() or setHot(),
 * while the drag highlight is set by the label itself. setHot() also runs m_grow, whose values
 * arrive in m_scale and scale the painting. The widget's own size leaves room for the grown box,
 * so growing needs no new geometry.
 */
#include "HotspotLabel.h"

#include "keys/actions/ButtonScreenModel.h"
#include "widgets/AccessibleRole.h"
#include "widgets/Painting.h"
#include "widgets/Theme.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace t3orb::ui {

namespace {
constexpr int TextPixels = 14;
constexpr int GrowMs = 200;
} // namespace

HotspotLabel::HotspotLabel(int index, QWidget *parent)
    : QWidget(parent), m_index(index), m_grow(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // One of the mouse's buttons, of which one is chosen: a radio button to a screen reader.
    setAccessibleRole(this, QAccessible::RadioButton);
    setAccessibleSelected(this, false);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    // Set before fitToText() below, since boxWidth() measures with the widget's font.
    f.setPixelSize(TextPixels);
    setFont(f);
    m_grow->setDuration(GrowMs);
    m_grow->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        update();
    });
    // Without text the box is 0 + 2 * 16 + 2 = 34 wide, which makes the widget 50 by 56.
    fitToText();
}

void HotspotLabel::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    fitToText();
    update();
}

void HotspotLabel::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    setAccessibleSelected(this, selected);
    fitToText(); // bold text is wider
    update();
}

void HotspotLabel::setHot(bool hot) {
    if (hot == m_hot)
        return;
    m_hot = hot;
    // The grown box may reach over a neighbouring label, so it has to lie on top.
    if (hot)
        raise();
    growTo(hot ? HoverScale : 1.0);
    update();
}

int HotspotLabel::boxWidth() const {
    QFont f = font();
    f.setBold(true); // the same width selected or not, so the box never jumps
    return QFontMetrics(f).horizontalAdvance(m_text) + 2 * Padding + 2;
}

// Each offset is Margin plus half of what the box gains when grown. A box 134 wide starts at 6 +
// qRound(6.7) = 13, and its top is at 6 + 2 = 8.
QRect HotspotLabel::boxRect() const {
    return QRect(Margin + qRound(boxWidth() * (HoverScale - 1) / 2),
                 Margin + qRound(Height * (HoverScale - 1) / 2), boxWidth(), Height);
}

void HotspotLabel::fitToText() {
    const QRect box = boxRect();
    // right() and bottom() are the last pixels inside the box, hence the + 1. Repeating the left
    // and top offsets on the far sides keeps the box centred: 146 + 1 + 13 = 160 for a box 134
    // wide.
    setFixedSize(box.right() + 1 + box.left(), box.bottom() + 1 + box.top());
}

void HotspotLabel::growTo(double scale) {
    m_grow->stop();
    // Nobody sees the growth of a hidden label, so it takes the final scale at once.
    if (!isVisible()) {
        m_scale = scale;
        return;
    }
    // Starting from the current scale lets a hover that ends halfway shrink back without a jump.
    m_grow->setStartValue(m_scale);
    m_grow->setEndValue(scale);
    m_grow->start();
}

void HotspotLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = borderOutline(boxRect());
    // Moving the origin to the box's centre around the scaling makes the box grow evenly to all
    // sides.
    painter.translate(box.center());
    painter.scale(m_scale, m_scale);
    painter.translate(-box.center());

    const bool lit = m_selected || m_hot || m_dragOver;
    if (lit) {
        // A soft blue glow around the box.
        for (int ring = 4; ring >= 1; --ring) {
            // The widest and faintest stroke comes first: ring 4 is 6 px wide at alpha 18, ring 1
            // is 1.5 px at alpha 48. They overlap, so the glow is strongest at the outline.
            QColor glow = theme::Accent;
            glow.setAlpha(18 + (4 - ring) * 10);
            painter.setPen(QPen(glow, ring * 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, theme::ControlRadius, theme::ControlRadius);
        }
    }
    // The line turns blue for a drag or the focus, not for selection or hover, so the focus can be
    // told apart from those.
    drawBorderedRect(painter, boxRect(), theme::ControlRadius, theme::PanelBorder,
                     m_dragOver || showsFocus(*this) ? theme::Accent : theme::HotspotLine);

    QFont f = font();
    f.setBold(m_selected);
    painter.setFont(f);
    painter.setPen(lit ? theme::Accent : theme::Text);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void HotspotLabel::mousePressEvent(QMouseEvent *event) {
    // An ignored press would pass to the parent, and the release with it; accepting it brings the
    // release here.
    event->accept();
}

void HotspotLabel::mouseReleaseEvent(QMouseEvent *event) {
    // The release arrives even when the pointer has left the label, so letting go outside cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void HotspotLabel::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit stepFocus(1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        emit stepFocus(-1);
        return;
    default:
        // The base class ignores the key, which lets the parent handle it.
        QWidget::keyPressEvent(event);
    }
}

void HotspotLabel::enterEvent(QEnterEvent *event) {
    emit entered();
    QWidget::enterEvent(event);
}

void HotspotLabel::leaveEvent(QEvent *event) {
    emit left();
    QWidget::leaveEvent(event);
}

void HotspotLabel::focusInEvent(QFocusEvent *event) {
    emit focused();
    update();
    QWidget::focusInEvent(event);
}

void HotspotLabel::focusOutEvent(QFocusEvent *event) {
    emit unfocused();
    update();
    QWidget::focusOutEvent(event);
}

void HotspotLabel::hideEvent(QHideEvent *event) {
    // Ends a running growth at its target, so the label has the right scale when shown again.
    m_grow->stop();
    m_scale = m_hot ? HoverScale : 1.0;
    QWidget::hideEvent(event);
}

void HotspotLabel::dragEnterEvent(QDragEnterEvent *event) {
    // A drag enter event starts out ignored, so returning here refuses the drag.
    if (!event->mimeData()->hasFormat(ButtonScreenModel::payloadFormat()))
        return;
    event->acceptProposedAction();
    m_dragOver = true;
    update();
}

void HotspotLabel::dragLeaveEvent(QDragLeaveEvent *event) {
    m_dragOver = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void HotspotLabel::dropEvent(QDropEvent *event) {
    // Qt sends no leave event after a drop, so the highlight has to be cleared here too.
    m_dragOver = false;
    update();
    if (!event->mimeData()->hasFormat(ButtonScreenModel::payloadFormat()))
        return;
    event->acceptProposedAction();
    emit dropped(event->mimeData()->data(ButtonScreenModel::payloadFormat()));
}

} // namespace t3orb::ui
