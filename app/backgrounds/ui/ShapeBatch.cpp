/*
 * Gathers the segments and glows of a frame and draws them one band of rows at a time. clear sets
 * up the bands and tiles and must come before shapes are added. Each shape is stored once, and its
 * index is filed in the bands its box reaches, so draw visits only the shapes that matter for a
 * band, in the order they were added.
 */
#include "ShapeBatch.h"

#include "PixelBlend.h"

#include <algorithm>
#include <cmath>

namespace t3orb::ui {

void ShapeBatch::clear(QSize size) {
    m_shapes.clear();
    // Rounded up so that a partial last band counts: with bands of 32 rows, a height of 100 would
    // give 4.
    m_bands.resize((std::max(0, size.height()) + BandRows - 1) / BandRows);
    for (std::vector<int> &band : m_bands)
        band.clear(); // keeps the room for the next frame
    m_width = std::max(0, size.width());
    m_tilesPerBand = (m_width + TileColumns - 1) / TileColumns;
    m_touched.assign(m_bands.size() * m_tilesPerBand, false);
}

void ShapeBatch::addSegment(QPointF from, QPointF to, double halfWidth, QRgb colour,
                            SegmentEnd end) {
    if (qAlpha(colour) == 0)
        return;
    const double reach = halfWidth + 1;
    const Box box{std::min(from.x(), to.x()) - reach, std::min(from.y(), to.y()) - reach,
                  std::max(from.x(), to.x()) + reach, std::max(from.y(), to.y()) + reach};
    if (within(box)) // before the segment is worked out
        add({PreparedSegment(from, to, halfWidth, colour, end), {}, 0, 0}, box);
}

void ShapeBatch::addGlow(QPointF centre, double radius, QRgb colour) {
    if (qAlpha(colour) == 0)
        return;
    // The box extends one pixel past the radius: centre 50 with radius 10 reaches from 39 to 61.
    const double reach = radius + 1;
    const Box box{centre.x() - reach, centre.y() - reach, centre.x() + reach, centre.y() + reach};
    if (within(box))
        add({{}, centre, static_cast<float>(radius), colour}, box);
}

bool ShapeBatch::within(const Box &reach) const {
    // Not wholly outside the image, nor at a position that is no number.
    const double height = static_cast<double>(m_bands.size()) * BandRows;
    // Comparisons with NaN are false, so a box with such an edge is refused; the negated tests
    // joined by "or" would let it in. The height counts whole bands and can exceed the image's.
    return reach.bottom >= 0 && reach.top < height && reach.right >= 0 && reach.left < m_width;
}

void ShapeBatch::add(const Shape &shape, const Box &reach) {
    const double height = static_cast<double>(m_bands.size()) * BandRows;
    // Edges are clamped while still doubles, because converting one outside the range of int is
    // undefined. With bands of 32 rows, a box from 30 to 70 would fall in bands 0 to 2.
    const int firstBand = static_cast<int>(std::max(0.0, reach.top)) / BandRows;
    const int lastBand = static_cast<int>(std::min(reach.bottom, height - 1)) / BandRows;
    const int firstTile = static_cast<int>(std::max(0.0, reach.left)) / TileColumns;
    const int lastTile = static_cast<int>(std::min(reach.right, m_width - 1.0)) / TileColumns;
    // Taken before the push, so it is the index of the new shape.
    const int index = static_cast<int>(m_shapes.size());
    m_shapes.push_back(shape);
    for (int band = firstBand; band <= lastBand; ++band) {
        m_bands[band].push_back(index);
        for (int tile = firstTile; tile <= lastTile; ++tile)
            m_touched[static_cast<size_t>(band) * m_tilesPerBand + tile] = true;
    }
}

void ShapeBatch::draw(QImage &image,
                      const std::function<void(const Pixels &, RowSpan)> &beforeBand) const {
    pixel::clearUpperVectorState();
    const Pixels pixels(image);
    for (int first = 0; first < image.height(); first += BandRows) {
        // The last row is inclusive, and the final band is cut at the image's end.
        const RowSpan rows{first, std::min(image.height(), first + BandRows) - 1};
        // Runs before the band's shapes, so what it paints lies under them, and also for rows
        // below the batch's last band.
        if (beforeBand)
            beforeBand(pixels, rows);
        const int band = first / BandRows;
        if (band >= static_cast<int>(m_bands.size()))
            continue; // an image taller than the batch was made for
        for (const int index : m_bands[band]) {
            const Shape &shape = m_shapes[index];
            // addSegment stores a radius of 0, so a positive one marks a glow. Both kinds are
            // given the band's rows, as a shape may be filed in several bands.
            if (shape.radius > 0)
                blendGlow(pixels, shape.centre, shape.radius, shape.colour, rows);
            else
                shape.segment.blend(pixels, rows);
        }
    }
}

} // namespace t3orb::ui
