/*
 * Lays out a grid of coloured points and works out where each lands on the screen as the surface
 * waves. resize() has to come first, as the wave and the projection divide by the sizes it sets.
 * project(), projectAll() and viewProjection() describe one camera in three forms, so a change to
 * one must be made in the others or the software and OpenGL pictures drift apart.
 */
#include "ParticleField.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace t3orb::home {

namespace {
constexpr double Pi = std::numbers::pi;

double focal() {
    // The cotangent of half the viewing angle: 60 degrees gives about 1.73.
    return 1 / std::tan(ParticleField::FieldOfView / 2 * Pi / 180);
}
} // namespace

void ParticleField::resize(QSizeF size, double pixelRatio) {
    m_size = size;
    m_pixelRatio = pixelRatio;
    m_points.clear();
    // An empty size leaves no points, which makes projectAll() return before it divides by the
    // height.
    if (size.isEmpty())
        return;
    // The field takes the window's proportions: 1600×800 gives a width of 800 for the depth of
    // 400, and a point size of 5 at a pixel ratio of 1.
    m_fieldWidth = size.width() / size.height() * Depth;
    m_pointSize = size.height() / Depth * 2.5 * pixelRatio;
    // One more than the number of gaps, so both ends get a point: a width of 800 gives 161 columns
    // by 81 rows, 13041 points.
    const int columns = static_cast<int>(m_fieldWidth / Spacing) + 1;
    const int rows = static_cast<int>(Depth / Spacing) + 1;
    m_points.reserve(qsizetype{columns} * rows);
    for (int column = 0; column < columns; ++column) {
        const double i = column * Spacing;
        for (int row = 0; row < rows; ++row) {
            const double j = row * Spacing;
            // Red is 0; from left to right green falls from 1 to 0 and blue rises from 0.5 to 1.
            // Alpha grows from 0 at the far end, so the field fades into the distance.
            m_points.append(
                {static_cast<float>(i - m_fieldWidth / 2), static_cast<float>(j - Depth / 2), 0.0f,
                 static_cast<float>(1 - i / m_fieldWidth),
                 static_cast<float>(0.5 + 0.5 * i / m_fieldWidth), static_cast<float>(j / Depth)});
        }
    }
}

// Four full waves span the width and four the depth. Together they move the surface by at most 6
// up or down.
double ParticleField::lift(double x, double z, double time) const {
    return (std::cos(x / m_fieldWidth * 8 * Pi + time * WaveSpeed) +
            std::sin(z / Depth * 8 * Pi + time * WaveSpeed)) *
           Amplitude;
}

std::optional<ParticleField::Projected> ParticleField::project(const Point &point,
                                                               double time) const {
    const double y = FloorY + lift(point.x, point.z, time);
    // The camera stands at z = 100 looking towards negative z, so rows from z = 100 on lie behind
    // it and are dropped. The nearest row drawn is z = 95, at distance 5.
    const double w = CameraBack - point.z; // distance in front of the camera
    if (w < Near || w > Far)
        return std::nullopt;
    const double f = focal();
    const double aspect = m_size.width() / m_size.height();
    const double ndcX = f / aspect * point.x / w;
    const double ndcY = f * y / w;
    const QSizeF device = deviceSize();
    // The vertical axis is flipped, as device pixels count downwards from the top. The size is
    // divided by distance: unchanged at 100, a third at 300, the farthest row.
    return Projected{static_cast<float>((ndcX + 1) / 2 * device.width()),
                     static_cast<float>((1 - ndcY) / 2 * device.height()),
                     static_cast<float>(m_pointSize / w * 100)};
}

void ParticleField::projectAll(
    double time, const std::function<void(const Point &, const Projected &)> &visit) const {
    // The points lie column after column, each column a row per step of depth: a row's points
    // share their z, a column's their x.
    const int rows = static_cast<int>(Depth / Spacing) + 1;
    // Also catches the empty grid, so first[row] below stays within the list.
    if (m_points.size() < rows)
        return;
    const qsizetype columns = m_points.size() / rows;
    // The same sums as lift() and project(), in the same order, so the numbers are the same.
    std::vector<double> waveAlongZ(rows);
    for (int row = 0; row < rows; ++row)
        waveAlongZ[row] = std::sin(m_points[row].z / Depth * 8 * Pi + time * WaveSpeed);
    const double f = focal();
    const double aspect = m_size.width() / m_size.height();
    const QSizeF device = deviceSize();
    for (qsizetype column = 0; column < columns; ++column) {
        // Relies on resize() appending whole columns; swapping its loops would break this indexing
        // and the shared waves.
        const Point *first = m_points.constData() + column * rows;
        const double waveAlongX = std::cos(first->x / m_fieldWidth * 8 * Pi + time * WaveSpeed);
        for (int row = 0; row < rows; ++row) {
            const Point &point = first[row];
            const double w = CameraBack - point.z;
            if (w < Near || w > Far)
                continue;
            const double y = FloorY + (waveAlongX + waveAlongZ[row]) * Amplitude;
            const double ndcX = f / aspect * point.x / w;
            const double ndcY = f * y / w;
            visit(point, Projected{static_cast<float>((ndcX + 1) / 2 * device.width()),
                                   static_cast<float>((1 - ndcY) / 2 * device.height()),
                                   static_cast<float>(m_pointSize / w * 100)});
        }
    }
}

void ParticleField::viewProjection(float out[16]) const {
    const double f = focal();
    // An empty window has no proportions, so 1 stands in and the matrix stays finite.
    const double aspect = m_size.isEmpty() ? 1 : m_size.width() / m_size.height();
    for (int i = 0; i < 16; ++i)
        out[i] = 0;
    out[0] = static_cast<float>(f / aspect);
    out[5] = static_cast<float>(f);
    out[10] = static_cast<float>((Far + Near) / (Near - Far));
    out[11] = -1;
    out[14] = static_cast<float>(2 * Far * Near / (Near - Far));
    // The camera steps back: z' = z - CameraBack, folded into the last column.
    out[14] += out[10] * static_cast<float>(-CameraBack);
    // With out[11] = -1 this makes the clip w equal to 100 - z, the distance project() divides by.
    // FloorY and the wave are not in the matrix, so a point's height must include them before it
    // is multiplied.
    out[15] = static_cast<float>(CameraBack);
}

} // namespace t3orb::home
