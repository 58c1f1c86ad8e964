#pragma once

#include <QGradientStops>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <array>
#include <vector>

namespace t3orb::ui {

// A conic gradient that turns: what QConicalGradient draws, for an image redrawn every frame.
// The painter works out an angle per pixel each time (an arc tangent, most of a shown home
// screen's processor time); here each pixel's angle is worked out once per size and each frame
// only looks its colour up.
class ConicLight {
public:
    // For an image of `deviceSize` pixels at `pixelRatio` with the gradient's centre at `centre`
    // (device pixels).
    void prepare(QSize deviceSize, qreal pixelRatio, QPointF centre);
    QSize deviceSize() const { return m_image.size(); }
    qreal pixelRatio() const { return m_image.devicePixelRatio(); }
    // The gradient's colours from its start angle counter-clockwise, as QConicalGradient takes
    // them.
    void setStops(const QGradientStops &stops);
    // The gradient starting at `startAngle` degrees (counter-clockwise from three o'clock, as
    // QConicalGradient's angle).
    const QImage &draw(double startAngle);

private:
    static constexpr int Steps = 4096; // a turn
    std::vector<quint16> m_angles;     // per pixel, in Steps of a turn
    std::array<QRgb, Steps> m_colours{};
    QImage m_image;
};

} // namespace t3orb::ui
