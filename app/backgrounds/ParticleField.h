#pragma once

#include <QList>
#include <QSizeF>

#include <functional>
#include <optional>

namespace t3orb::home {

// The "particle" background: a grid of coloured points on a surface that waves, seen in
// perspective. The points and the wave are the same for the OpenGL drawing (which does the wave
// and the projection in its shaders) and the software one (which does them here).
class ParticleField {
public:
    static constexpr double Depth = 400;   // the field runs from z = -200 to 200
    static constexpr double Spacing = 5;   // between grid points
    static constexpr double FloorY = -30;  // the surface's rest height
    static constexpr double Amplitude = 3; // of each of the two waves
    static constexpr double WaveSpeed = 5;
    static constexpr double FieldOfView = 60; // degrees, vertical
    static constexpr double Near = 1;
    static constexpr double Far = 10000;
    static constexpr double CameraBack = 100;
    static constexpr double TimeScaleMs = 5000;

    struct Point {
        float x, z;
        float red, green, blue, alpha;
    };
    // Where a point lands, in device pixels of the viewport, and the side of its square.
    struct Projected {
        float x, y, size;
    };

    // `size` in window pixels, `pixelRatio` the device pixels per window pixel.
    void resize(QSizeF size, double pixelRatio);

    double fieldWidth() const { return m_fieldWidth; }
    // The side of a point's square before perspective, in device pixels.
    double pointSize() const { return m_pointSize; }
    QSizeF deviceSize() const { return m_size * m_pixelRatio; }
    const QList<Point> &points() const { return m_points; }

    // The wave's time at `elapsedMs` since the animation started.
    static double timeAt(qint64 elapsedMs) { return elapsedMs / TimeScaleMs; }
    // How far the surface is raised at (x, z) at `time`.
    double lift(double x, double z, double time) const;
    // The point on the screen at `time`, or nothing when it lies behind the near plane.
    std::optional<Projected> project(const Point &point, double time) const;
    // Calls `visit` for every point in front of the camera at `time`, in the order of points(),
    // with what project() gives for it. The wave along each column and each row is worked out
    // once, not once a point: thousands of sines and cosines a frame fewer.
    void projectAll(double time,
                    const std::function<void(const Point &, const Projected &)> &visit) const;
    // The 4×4 projection matrix times the camera's step back, column-major as OpenGL takes it.
    void viewProjection(float out[16]) const;

private:
    QSizeF m_size;
    double m_pixelRatio = 1;
    double m_fieldWidth = 0;
    double m_pointSize = 0;
    QList<Point> m_points;
};

} // namespace t3orb::home
