/*
 * Gathers a frame's shapes and draws them in horizontal bands, finishing one band of the image
 * before the next. The order is clear, then the add calls, then draw. Each shape is stored once,
 * and the bands it touches hold its index in the order of adding, so later shapes cover earlier
 * ones.
 */
#include "ShapeBatch.h"

#include "PixelBlend.h"

#include <algorithm>
#include <cmath>

namespace t3orb::ui {

void ShapeBatch::clear(int rows) {
    m_shapes.clear();
    // Rounded up so a partial last band counts: 100 rows in bands of 32 make 4.
    m_bands.resize((std::max(0, rows) + BandRows - 1) / BandRows);
    for (std::vector<int> &band : m_bands)
        band.clear(); // keeps the room for the next frame
}

void ShapeBatch::addSegment(QPointF from, QPointF to, double halfWidth, QRgb colour,
                            SegmentEnd end) {
    if (qAlpha(colour) == 0)
        return;
    const double reach = halfWidth + 1;
    add({from, to, static_cast<float>(halfWidth), colour, false, end},
        std::min(from.y(), to.y()) - reach, std::max(from.y(), to.y()) + reach);
}

void ShapeBatch::addGlow(QPointF centre, double radius, QRgb colour) {
    if (qAlpha(colour) == 0)
        return;
    add({centre, centre, static_cast<float>(radius), colour, true, SegmentEnd::Round},
        centre.y() - radius - 1, centre.y() + radius + 1);
}

void ShapeBatch::add(const Shape &shape, double top, double bottom) {
    const double limit = static_cast<double>(m_bands.size()) * BandRows;
    if (!(bottom >= 0 && top < limit))
        return; // wholly outside the image, or at a position that is no number
    // A shape from row 30 to 70 with bands of 32 goes into bands 0, 1 and 2. The limits keep the
    // indices inside m_bands.
    const int firstBand = static_cast<int>(std::max(0.0, top)) / BandRows;
    const int lastBand = static_cast<int>(std::min(bottom, limit - 1)) / BandRows;
    const int index = static_cast<int>(m_shapes.size());
    m_shapes.push_back(shape);
    for (int band = firstBand; band <= lastBand; ++band)
        m_bands[band].push_back(index);
}

void ShapeBatch::draw(QImage &image,
                      const std::function<void(QImage &, RowSpan)> &beforeBand) const {
    pixel::clearUpperVectorState();
    for (int first = 0; first < image.height(); first += BandRows) {
        const RowSpan rows{first, std::min(image.height(), first + BandRows) - 1};
        // Runs for bands without shapes too, and before any shape, so it can lay down the
        // background. The span's last row is inclusive.
        if (beforeBand)
            beforeBand(image, rows);
        const int band = first / BandRows;
        if (band >= static_cast<int>(m_bands.size()))
            continue; // an image taller than the batch was made for
        for (const int index : m_bands[band]) {
            const Shape &shape = m_shapes[index];
            if (shape.glow)
                blendGlow(image, shape.from, shape.size, shape.colour, rows);
            else
                blendSegment(image, shape.from, shape.to, shape.size, shape.colour, rows,
                             shape.end);
        }
    }
}

} // namespace t3orb::ui
