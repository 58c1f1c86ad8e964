/*
 * Paints a picture that turns in perspective toward the pointer. Moves over the widget itself and
 * moves over overlays, caught by the event filter, both end in aimAt, which turns a position into
 * a tilt and hands it to turnTo. That starts the animation, whose ticks write m_tilt and ask for a
 * repaint. m_target is where the turn will end, m_tilt what the next paint draws.
 */
#include "MouseBodyView.h"

#include "Assets.h"

#include <QEnterEvent>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace t3orb::ui {

MouseBodyView::MouseBodyView(QWidget *parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation->setDuration(TiltMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_tilt = value.toPointF();
        update();
    });
    setPicture(QStringLiteral("products/mouse.png"));
}

void MouseBodyView::setPicture(const QString &location) {
    m_picture = location;
    // Dropping the pixmap makes the next paint load the new picture.
    m_body = {};
    const QSize natural = assets::naturalSize(location);
    // A picture without a size gives ratio 0, and paintEvent then draws nothing.
    m_bodyRatio = natural.isEmpty() ? 0 : qreal(natural.width()) / natural.height();
    update();
}

void MouseBodyView::setOverhang(const QMargins &overhang) {
    m_overhang = overhang;
    updateGeometry();
    update();
}

QRect MouseBodyView::boxRect() const {
    return QRect(QPoint(m_overhang.left(), m_overhang.top()), BoxSize);
}

QSize MouseBodyView::sizeHint() const {
    return BoxSize.grownBy(m_overhang);
}

void MouseBodyView::addOverlay(QWidget *child) {
    child->setParent(this);
    // Without tracking, the overlay would get moves only while a button is held.
    child->setMouseTracking(true);
    child->installEventFilter(this);
    child->show();
}

QPointF MouseBodyView::tiltFor(QPointF point) const {
    const QRectF box = boxRect();
    if (!box.contains(point))
        return {};
    // With no overhang the centre is (126, 238): a pointer at (176, 338) is off by (50, 100) and
    // gives (-10, 5) degrees.
    const QPointF offset = point - box.center();
    // The side under the pointer sinks away from the viewer.
    return QPointF(-offset.y() / 10.0, offset.x() / 10.0);
}

void MouseBodyView::aimAt(QPointF point) {
    turnTo(tiltFor(point));
}

void MouseBodyView::turnTo(QPointF target) {
    // Every move outside the box aims at flat again; restarting for each would keep stretching the
    // way back.
    if (target == m_target)
        return;
    m_target = target;
    m_animation->stop();
    if (!isVisible()) {
        m_tilt = target;
        update();
        return;
    }
    // Starts from the tilt drawn now, so a target that changes halfway causes no jump.
    m_animation->setStartValue(m_tilt);
    m_animation->setEndValue(target);
    m_animation->start();
}

void MouseBodyView::mouseMoveEvent(QMouseEvent *event) {
    aimAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void MouseBodyView::leaveEvent(QEvent *event) {
    // Moving onto an overlay is no leave (it is a child); this is the pointer going away.
    turnTo({});
    QWidget::leaveEvent(event);
}

void MouseBodyView::hideEvent(QHideEvent *event) {
    m_animation->stop();
    // The next show starts flat, with no turn left over from before.
    m_target = m_tilt = {};
    QWidget::hideEvent(event);
}

bool MouseBodyView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseMove) {
        auto *child = static_cast<QWidget *>(watched);
        const auto *move = static_cast<QMouseEvent *>(event);
        // The move comes in the overlay's coordinates; it is only read here, so the overlay still
        // gets it.
        aimAt(child->mapTo(this, move->position()));
    }
    return QWidget::eventFilter(watched, event);
}

void MouseBodyView::paintEvent(QPaintEvent *) {
    if (m_bodyRatio <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect();
    const QSize bodySize(qRound(BodyHeight * m_bodyRatio), BodyHeight);
    // Drawn a little larger than shown, so the turned picture stays sharp.
    const qreal ratio = devicePixelRatioF();
    if (m_body.isNull() || m_body.devicePixelRatio() != ratio)
        m_body = assets::pixmap(m_picture, bodySize, ratio);

    QMatrix4x4 turn;
    turn.rotate(float(m_tilt.x()), 1, 0, 0);
    turn.rotate(float(m_tilt.y()), 0, 1, 0);
    QTransform transform;
    transform.translate(box.center().x() + 0.5, box.center().y() + 0.5);
    // The left factor applies first: the picture turns about the origin, then moves to the box.
    // That is why it is drawn with the middle of the box at the origin, its corner at (-127,
    // -232).
    transform = turn.toTransform(float(Perspective)) * transform;
    painter.setTransform(transform);
    const QPointF centre(BoxSize.width() / 2.0, BoxSize.height() / 2.0);
    painter.drawPixmap(QPointF(BodyOffset) - centre, m_body);
}

} // namespace t3orb::ui
