/*
 * Paints a slider and converts between positions and pixels: pointAt() and positionAt() are
 * inverses over trackRect(). Mouse and key handlers change only the drag and hover flags and
 * report the rest by signal; the thumb moves once the owner answers with setPosition(). From the
 * top the layout is bubble room, track, labels, and the helpers that measure these rows serve both
 * the size hint and the painting.
 */
#include "MarkedSlider.h"

#include "AccessibleRole.h"
#include "Painting.h"
#include "Theme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace t3orb::ui {

namespace {
constexpr qreal ThumbRadius = 8;
constexpr qreal TrackHeight = 4;
constexpr qreal MarkDot = 2.5;
// The bubble's pointer takes 4 of these 6 pixels, which leaves 2 clear above the thumb.
constexpr qreal BubbleGap = 6;

QFont smallFont(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace

MarkedSlider::MarkedSlider(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleRole(this, QAccessible::Slider);
    // Hovering the thumb has to be noticed with no button down, and Qt sends such moves only with
    // tracking on.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MarkedSlider::setRange(double minimum, double maximum) {
    m_minimum = minimum;
    // std::clamp needs ordered bounds. A reversed range such as 10 to 5 becomes 10 to 10, a span
    // of 0 that the conversions allow for.
    m_maximum = std::max(minimum, maximum);
    update();
}

void MarkedSlider::setPosition(double position) {
    // Held to the range in force now, so set a wider range first: 150 under the default range
    // becomes 100.
    const double held = std::clamp(position, m_minimum, m_maximum);
    if (held == m_position)
        return;
    m_position = held;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, m_position);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void MarkedSlider::setMarks(const QList<Mark> &marks) {
    m_marks = marks;
    updateGeometry();
    update();
}

void MarkedSlider::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void MarkedSlider::setValueText(const QString &text) {
    if (m_valueText == text)
        return;
    // Only a change between no text and some text alters the height, and it must be compared
    // before m_valueText is replaced.
    if (m_valueText.isEmpty() != text.isEmpty())
        updateGeometry();
    m_valueText = text;
    update();
}

bool MarkedSlider::valueTextShown() const {
    return !m_valueText.isEmpty() && (m_dragging || m_thumbHovered);
}

qreal MarkedSlider::bubbleHeight() const {
    // Room above the track only for a slider that shows its value there.
    if (m_valueText.isEmpty())
        return 0;
    // The 8 is the padding that paintEvent() gives the bubble; change both together. A 15 pixel
    // line needs 15 + 8 + 6 = 29.
    return QFontMetricsF(smallFont(font(), 12, true)).height() + 8 + BubbleGap;
}

qreal MarkedSlider::labelsHeight() const {
    return m_marks.isEmpty() ? 0 : QFontMetricsF(smallFont(font(), 11)).height() + 6;
}

QSize MarkedSlider::sizeHint() const {
    // The last 2 leave a pixel above and below the thumb. With 29 for the bubble and 20 for the
    // labels the height is 29 + 16 + 20 + 2 = 67.
    return {240, int(std::ceil(bubbleHeight() + 2 * ThumbRadius + labelsHeight() + 2))};
}

QSize MarkedSlider::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

QRectF MarkedSlider::trackRect() const {
    const qreal centreY = bubbleHeight() + ThumbRadius + 1;
    // The inset of 9 keeps the thumb inside the widget at both ends: at width 240 the track runs
    // from 9 to 231.
    return {ThumbRadius + 1, centreY - TrackHeight / 2, width() - 2 * (ThumbRadius + 1),
            TrackHeight};
}

QPointF MarkedSlider::thumbCentre() const {
    return pointAt(m_position);
}

QPointF MarkedSlider::pointAt(double position) const {
    const QRectF track = trackRect();
    const double span = m_maximum - m_minimum;
    // An empty range puts the point at the left end instead of dividing by zero. On a 222 pixel
    // track, 50 of 0 to 100 lands at 9 + 111 = 120.
    const double share = span > 0 ? std::clamp((position - m_minimum) / span, 0.0, 1.0) : 0;
    return {track.left() + track.width() * share, track.center().y()};
}

double MarkedSlider::positionAt(qreal x) const {
    const QRectF track = trackRect();
    const double share = track.width() > 0 ? (x - track.left()) / track.width() : 0;
    // Clamped, so a drag beyond either end reports the minimum or maximum.
    return m_minimum + std::clamp(share, 0.0, 1.0) * (m_maximum - m_minimum);
}

bool MarkedSlider::overThumb(QPointF point) const {
    const QPointF d = point - thumbCentre();
    // Three pixels more than the disc, which makes the thumb easier to catch.
    const qreal reach = ThumbRadius + 3;
    return d.x() * d.x() + d.y() * d.y() <= reach * reach;
}

void MarkedSlider::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press anywhere on the slider belongs to it: the card beneath must not take it as a
    // click that chooses the card.
    event->accept();
    m_dragging = true;
    update();
    const double at = positionAt(event->position().x());
    // The press also counts as a first drag, so an owner that follows only dragged() still gets
    // the position of a plain click.
    emit pressed(at);
    emit dragged(at);
}

void MarkedSlider::mouseMoveEvent(QMouseEvent *event) {
    const bool hovered = overThumb(event->position());
    if (hovered != m_thumbHovered) {
        m_thumbHovered = hovered;
        update();
    }
    if (m_dragging)
        emit dragged(positionAt(event->position().x()));
}

void MarkedSlider::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_thumbHovered = overThumb(event->position());
    update();
    const double at = positionAt(event->position().x());
    // The final position goes out as a drag first, so the owner has it when released() arrives.
    emit dragged(at);
    emit released(at);
}

void MarkedSlider::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        // Returning without the base class leaves the event accepted, so the arrow does not travel
        // on to the parent. The owner decides how far a step goes.
        emit stepped(+1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Down:
        emit stepped(-1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MarkedSlider::leaveEvent(QEvent *event) {
    // m_dragging stays as it is, so the bubble remains during a drag.
    m_thumbHovered = false;
    update();
    QWidget::leaveEvent(event);
}

void MarkedSlider::focusInEvent(QFocusEvent *event) {
    update();
    QWidget::focusInEvent(event);
}

void MarkedSlider::focusOutEvent(QFocusEvent *event) {
    update();
    QWidget::focusOutEvent(event);
}

void MarkedSlider::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const QPointF thumb = thumbCentre();
    const QColor fill = m_active ? theme::Accent : theme::TrackInactive;

    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::Track);
    painter.drawRoundedRect(track, TrackHeight / 2, TrackHeight / 2);
    painter.setBrush(fill);
    painter.drawRoundedRect(
        QRectF(track.left(), track.top(), thumb.x() - track.left(), track.height()),
        TrackHeight / 2, TrackHeight / 2);

    // Marks: a dot on the track, the number beneath, kept inside the widget at both ends.
    const double span = m_maximum - m_minimum;
    painter.setFont(smallFont(font(), 11));
    const QFontMetricsF metrics(painter.font());
    for (const Mark &mark : std::as_const(m_marks)) {
        const double share = span > 0 ? (mark.position - m_minimum) / span : 0;
        const qreal x = track.left() + track.width() * std::clamp(share, 0.0, 1.0);
        // A mark exactly under the thumb counts as passed.
        const bool passed = x <= thumb.x();
        painter.setPen(Qt::NoPen);
        painter.setBrush(passed ? theme::TickPassed : theme::TrackInactive);
        painter.drawEllipse(QPointF(x, track.center().y()), MarkDot / 2 + 0.5, MarkDot / 2 + 0.5);
        if (mark.label.isEmpty())
            continue;
        const qreal w = metrics.horizontalAdvance(mark.label);
        // The inner max keeps the bounds ordered when a label is wider than the widget. At width
        // 240 a 20 pixel label centred on 231 would start at 221 and is moved to 220.
        const qreal left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
        painter.setPen(theme::TextMuted);
        // drawText() takes the baseline, hence the ascent; the 6 matches the one in
        // labelsHeight().
        painter.drawText(QPointF(left, track.center().y() + ThumbRadius + 6 + metrics.ascent()),
                         mark.label);
    }

    // Thumb: a white-rimmed disc in the track's colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::Shadow);
    painter.drawEllipse(thumb + QPointF(0, 1), ThumbRadius, ThumbRadius);
    painter.setBrush(theme::Text);
    painter.drawEllipse(thumb, ThumbRadius, ThumbRadius);
    painter.setBrush(fill);
    painter.drawEllipse(thumb, ThumbRadius - 3, ThumbRadius - 3);
    if (showsFocus(*this)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::FocusRing, 1.5));
        painter.drawEllipse(thumb, ThumbRadius + 3, ThumbRadius + 3);
    }

    if (valueTextShown()) {
        painter.setFont(smallFont(font(), 12, true));
        const QFontMetricsF bold(painter.font());
        const qreal w = bold.horizontalAdvance(m_valueText) + 16;
        const qreal h = bold.height() + 8;
        const qreal left = std::clamp(thumb.x() - w / 2, 0.0, std::max(0.0, width() - w));
        // With a 15 pixel line the thumb is at y 38 and h is 23, so the top is 38 - 8 - 6 - 23 =
        // 1.
        const QRectF bubble(left, thumb.y() - ThumbRadius - BubbleGap - h, w, h);
        QPainterPath shape;
        shape.addRoundedRect(bubble, 6, 6);
        QPainterPath pointer;
        // The pointer follows the thumb even where the bubble is held back at an edge. It starts
        // half a pixel inside, so the two shapes join without a seam.
        pointer.moveTo(thumb.x() - 5, bubble.bottom() - 0.5);
        pointer.lineTo(thumb.x() + 5, bubble.bottom() - 0.5);
        pointer.lineTo(thumb.x(), bubble.bottom() + 4);
        pointer.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_active ? theme::Accent : theme::Raised);
        painter.drawPath(shape.united(pointer));
        painter.setPen(theme::Text);
        painter.drawText(bubble, Qt::AlignCenter, m_valueText);
    }
}

} // namespace t3orb::ui
