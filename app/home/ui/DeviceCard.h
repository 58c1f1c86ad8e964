#pragma once

#include "ConicLight.h"

#include "widgets/Theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QElapsedTimer>

namespace t3orb::ui {

class FrameLoop;

// One mouse on the home screen: its name above its picture, in a card whose border is a light
// running around it (one turn every 4 s) and which glows inside while the pointer is over it.
// The light only turns while the card is visible, on the frames of the background behind it, so
// the window is painted once a frame for both.
class DeviceCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int Width = 240;
    static constexpr int PictureWidth = 160;
    static constexpr int TurnMs = 4000;

    DeviceCard(const QString &name, const QString &pictureLocation, QWidget *parent = nullptr);

    void setColours(const QColor &fill, const QColor &shimmer);
    QSize sizeHint() const override;
    bool shimmerRunning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setLightStops();
    // The card itself: the widget less the shadow's strip below it.
    QRectF cardRect() const;
    QImage underLayer(QSize device, qreal ratio) const;
    QImage shapeLayer(QSize device, qreal ratio) const;
    QImage overLayer(QSize device, qreal ratio, bool glowing) const;

    QString m_picture;
    QColor m_fill = theme::DeviceCardFill;
    QColor m_shimmer = theme::DeviceCardShimmer;
    FrameLoop *m_loop;
    QElapsedTimer m_turning; // since the light started
    double m_turnDegrees = 0;
    ConicLight m_light;
    // What the light's still layers were drawn for.
    struct Layers {
        QSize device;
        qreal ratio = 0;
        bool glowing = false;
        QRgb fill = 0;
        QString font;
        QString text;
        bool operator==(const Layers &) const = default;
    };
    Layers m_layers;
    bool m_hovered = false;
};

} // namespace t3orb::ui
