/*
 * Draws an arc whose start angle an endless animation drives. Showing the widget starts the
 * animation and hiding stops it, so a hidden spinner causes no ticks; each tick stores the angle
 * and asks for a repaint.
 */
#include "Spinner.h"

#include "Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace t3orb::ui {

Spinner::Spinner(QWidget *parent, int diameter)
    : QWidget(parent), m_diameter(diameter), m_turn(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    // -1 repeats until stopped. As 360 and 0 degrees look the same, the restart is not visible.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

bool Spinner::isSpinning() const {
    return m_turn->state() == QAbstractAnimation::Running;
}

QSize Spinner::sizeHint() const {
    return {m_diameter, m_diameter};
}

void Spinner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void Spinner::hideEvent(QHideEvent *event) {
    m_turn->stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(2.0, m_diameter / 10.0);
    // The stroke lies half outside its path: a 24 px spinner has a 2.4 px pen and a 21.6 px
    // circle, so nothing is cut off.
    const qreal side = std::min(width(), height()) - pen;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme::Track, pen));
    painter.drawEllipse(circle);
    // The negated angle turns the arc clockwise: at 90 it starts at six o'clock.
    painter.setPen(QPen(theme::Accent, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in 1/16 degree, counter-clockwise from three o'clock.
    painter.drawArc(circle, int(-m_angle * 16), 100 * 16);
}

} // namespace t3orb::ui
