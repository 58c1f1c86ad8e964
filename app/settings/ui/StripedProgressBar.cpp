/*
 * Draws a rounded track and a fill with slanted stripes, moved by a phase that an endless
 * animation supplies. Each animation step stores the phase and asks for a repaint. followState
 * alone starts and stops the animation, and it runs after setBusy and after the show and hide
 * events, so either order of showing and setting busy works. The value is independent of the busy
 * state: a bar that is not busy still shows its fill, with the stripes at rest.
 */
#include "StripedProgressBar.h"

#include "widgets/Painting.h"
#include "widgets/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace t3orb::ui {

namespace {
constexpr int StripeWidth = 12;
constexpr int DriftMs = 600;
} // namespace

StripedProgressBar::StripedProgressBar(QWidget *parent)
    : QWidget(parent), m_drift(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(12);
    setAccessibleName(QStringLiteral("0%"));
    m_drift->setStartValue(0.0);
    // One full stripe period, 2 * 12 = 24 px: at the end the pattern looks just as at the start,
    // so the loop shows no jump.
    m_drift->setEndValue(qreal(2 * StripeWidth));
    m_drift->setDuration(DriftMs);
    m_drift->setLoopCount(-1);
    connect(m_drift, &QVariantAnimation::valueChanged, this, [this](const QVariant &phase) {
        m_phase = phase.toReal();
        update();
    });
}

void StripedProgressBar::setValue(int percent) {
    // Clamped before comparing, so 130 on a bar already at 100 counts as no change.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_value)
        return;
    m_value = percent;
    setAccessibleName(QString::number(percent) + u'%');
    update();
}

void StripedProgressBar::setBusy(bool busy) {
    m_busy = busy;
    followState();
}

bool StripedProgressBar::isDrifting() const {
    return m_drift->state() == QAbstractAnimation::Running;
}

void StripedProgressBar::followState() {
    // Stripes drift only where someone can see them.
    if (m_busy && isVisible())
        m_drift->start();
    else
        m_drift->stop();
}

void StripedProgressBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    followState();
}

void StripedProgressBar::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    followState();
}

void StripedProgressBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = borderOutline(rect());
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::Track);
    painter.drawRoundedRect(track, radius, radius);
    if (m_value <= 0)
        return;

    QRectF fill = track;
    // Never narrower than it is high, so the rounded ends keep their shape: in a track of 360 by
    // 12 px, 1 % would be 3.6 px and becomes 12.
    fill.setWidth(std::max(track.height(), track.width() * m_value / 100.0));
    QPainterPath clip;
    clip.addRoundedRect(fill, radius, radius);
    // The stripes start left of the fill and can run past its right end; the clip cuts them to the
    // rounded shape.
    painter.setClipPath(clip);
    painter.fillRect(fill, theme::Accent);
    painter.setBrush(theme::AccentActive);
    const qreal h = fill.height();
    // Stripes every two stripe widths from just left of the fill to its right end.
    const qreal first = fill.left() - 2 * StripeWidth - h + m_phase;
    // With a fill from 0 to 120, a height of 12 and phase 0, the first stripe starts at -36, and
    // 156 / 24 = 6.5 rounds up to 7 stripes.
    const int count = std::max(0, int(std::ceil((fill.right() - first) / (2 * StripeWidth))));
    for (int i = 0; i < count; ++i) {
        const qreal x = first + i * 2 * StripeWidth;
        const QPointF stripe[] = {{x, fill.bottom()},
                                  {x + StripeWidth, fill.bottom()},
                                  {x + StripeWidth + h, fill.top()},
                                  {x + h, fill.top()}};
        painter.drawPolygon(stripe, 4);
    }
}

} // namespace t3orb::ui
