/*
 * Keeps the drawn position, m_knob, apart from the logical state, isChecked(). A toggled signal
 * reaches follow, which either jumps or starts m_slide; the animation writes the knob property
 * through setKnob, and each write asks for a repaint. paintEvent takes both the knob's place and
 * the track's blend from m_knob, so during a slide the picture lags behind the state.
 */
#include "ToggleSwitch.h"

#include "AccessibleRole.h"
#include "Painting.h"
#include "Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace t3orb::ui {

namespace {
constexpr QSize SwitchSize{44, 24};
constexpr int KnobInset = 3;
} // namespace

// The animation finds its property by the name "knob" at run time, so renaming the Q_PROPERTY
// without this string would still compile but stop the slide.
ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent), m_slide(new QPropertyAnimation(this, "knob", this)) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleRole(this, QAccessible::CheckBox);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide->setDuration(160);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // toggled also fires when setChecked changes the state from code, so the knob follows that as
    // well as clicks.
    connect(this, &QAbstractButton::toggled, this, &ToggleSwitch::follow);
}

QSize ToggleSwitch::sizeHint() const {
    return SwitchSize;
}

void ToggleSwitch::setKnob(qreal share) {
    m_knob = share;
    update();
}

void ToggleSwitch::follow(bool checked) {
    const qreal target = checked ? 1.0 : 0.0;
    m_slide->stop();
    if (!isVisible()) {
        setKnob(target);
        return;
    }
    // Starting from the current place avoids a jump: a switch flipped back at 0.6 slides from 0.6
    // to 0.
    m_slide->setStartValue(m_knob);
    m_slide->setEndValue(target);
    m_slide->start();
}

void ToggleSwitch::hideEvent(QHideEvent *event) {
    // A slide cut short by hiding is finished at once, so the knob is not left halfway when the
    // switch appears again.
    if (m_slide->state() == QAbstractAnimation::Running) {
        m_slide->stop();
        setKnob(isChecked() ? 1.0 : 0.0);
    }
    QAbstractButton::hideEvent(event);
}

void ToggleSwitch::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToggleSwitch::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ToggleSwitch::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(SwitchSize))
                             .translated((width() - SwitchSize.width()) / 2.0,
                                         (height() - SwitchSize.height()) / 2.0);
    const qreal radius = track.height() / 2;

    // The track blends from grey to accent as the knob travels.
    const QColor off = m_hovered ? theme::TrackInactive : theme::Track;
    const QColor on = m_hovered ? theme::AccentActive : theme::Accent;
    // At m_knob 0.25 a channel going from 40 to 200 gives 40 + 160 * 0.25 = 80.
    auto mix = [&](int a, int b) { return int(a + (b - a) * m_knob); };
    const QColor fill(mix(off.red(), on.red()), mix(off.green(), on.green()),
                      mix(off.blue(), on.blue()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? fill : theme::Raised);
    painter.drawRoundedRect(track, radius, radius);

    // The knob is 24 - 6 = 18 px wide and travels 44 - 6 - 18 = 20 px, so its left edge goes from
    // 3 to 23 and the 3 px inset holds at both ends.
    const qreal knobSize = track.height() - 2 * KnobInset;
    const qreal travel = track.width() - 2 * KnobInset - knobSize;
    const QRectF knobRect(track.left() + KnobInset + travel * m_knob, track.top() + KnobInset,
                          knobSize, knobSize);
    painter.setBrush(theme::Shadow);
    painter.drawEllipse(knobRect.translated(0, 1));
    painter.setBrush(isEnabled() ? theme::Text : theme::TextMuted);
    painter.drawEllipse(knobRect);

    if (showsFocus(*this))
        drawFocusRing(painter, track.adjusted(-3, -3, 3, 3), radius + 3);
}

} // namespace t3orb::ui
