#pragma once

#include <QMargins>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

class QVariantAnimation;

namespace t3orb::ui {

// The mouse picture in its 252 × 476 box, turning toward the pointer in a 1000 px perspective:
// (pointer − box centre) / 10 degrees about each axis, eased over 200 ms, and back to flat when
// the pointer leaves the box. Room around the box (the overhang) holds what a screen lays over
// the picture, such as labels standing beside the mouse; those children are placed in box
// coordinates and the pointer still turns the picture while it is over them.
class MouseBodyView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize BoxSize{252, 476};
    static constexpr int BodyHeight = 452;
    static constexpr QPoint BodyOffset{-1, 6};
    static constexpr double Perspective = 1000;
    static constexpr int TiltMs = 200;

    explicit MouseBodyView(QWidget *parent = nullptr);

    // The body picture, by asset location; the product picture of the mouse at first.
    void setPicture(const QString &location);
    void setOverhang(const QMargins &overhang);
    const QMargins &overhang() const { return m_overhang; }
    // The picture box in this widget's coordinates.
    QRect boxRect() const;
    QPointF fromBox(QPointF boxPoint) const { return boxPoint + boxRect().topLeft(); }

    // Lays `child` over the picture; the pointer over it still turns the body.
    void addOverlay(QWidget *child);

    // Degrees about the horizontal (x) and vertical (y) axes, as drawn now and as aimed at.
    QPointF tilt() const { return m_tilt; }
    QPointF targetTilt() const { return m_target; }
    // The turn for a pointer at `point` (widget coordinates): flat outside the box.
    QPointF tiltFor(QPointF point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void aimAt(QPointF point);
    void turnTo(QPointF target);

    QString m_picture;
    QPixmap m_body;
    qreal m_bodyRatio = 0;
    QMargins m_overhang;
    QPointF m_tilt;
    QPointF m_target;
    QVariantAnimation *m_animation;
};

} // namespace t3orb::ui
