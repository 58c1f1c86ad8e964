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
    // The gradient's colours from its start angle counter-clockwise, as QConicalGradient takes
    // them.
    void setStops(const QGradientStops &stops);
    // The gradient starting at `startAngle` degrees (counter-clockwise from three o'clock, as
    // QConicalGradient's angle).
    const QImage &draw(double startAngle);

    // Still pictures above and below the light, of its device size: `under` lies beneath it,
    // `over` on top, and the light shows within `shape` (Alpha8: how much of each pixel it
    // covers). Set again whenever one of them changes.
    void setLayers(const QImage &under, const QImage &shape, const QImage &over);
    // The three layers with the light at `startAngle` degrees, as painting them one over the
    // other would give. Where the light is clear or outside its shape, the pixel is the two
    // still layers', worked out once in setLayers(). The picture is kept from one call to the
    // next: only the pixels whose angle the light reaches now or reached last time are drawn.
    const QImage &drawBetween(double startAngle);

private:
    // The step that pixels of angle 0 show at `startAngle`.
    static int offsetAt(double startAngle);

    static constexpr int Steps = 4096; // a turn
    // The turn in wedges: a frame draws only the wedges the light reaches now or reached last
    // time. Along a row the angle only grows or only shrinks, so each wedge holds a run of
    // pixels per row (cut where the light cannot show), and the drawing walks along rows.
    static constexpr int WedgeSteps = 64;
    static constexpr int Wedges = Steps / WedgeSteps;
    struct Run {
        quint32 from; // the index of its first pixel
        quint16 length;
        quint16 wedge;
        quint32 lift; // the index of its first pixel's lift
    };
    // A light of one colour at changing strengths (the usual shimmer) adds to a pixel of the
    // still layers its strength times a fixed amount per channel: over the `under` pixel u, under
    // an `over` pixel of alpha o, where the shape covers c, the light K at strength a gives
    // still + a·c·(1 − o)·(K − u). That amount is worked out once per layers and colour, in 64ths.
    void makeLifts();
    bool m_oneColour = false;                   // the stops differ only in alpha
    QRgb m_colour = 0;                          // their colour, opaque
    std::array<quint16, Steps> m_strengths{};   // in 256ths, per step
    std::vector<std::array<qint16, 4>> m_lifts; // per pixel of the runs, in run order
    bool m_liftsMade = false;
    std::vector<quint16> m_angles; // per pixel, in Steps of a turn
    std::vector<Run> m_runs;       // row after row, left to right, where the light can show
    std::array<QRgb, Steps> m_colours{};
    QImage m_image;
    QImage m_under, m_over;
    std::vector<quint8> m_shape; // per pixel
    QImage m_still;              // `over` on `under`
    int m_shownOffset = -1;      // the turn m_image shows between the layers; -1: none yet
};

} // namespace t3orb::ui
