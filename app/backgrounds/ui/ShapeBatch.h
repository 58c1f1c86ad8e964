#pragma once

#include "SoftRaster.h"

#include <QImage>
#include <QPointF>

#include <functional>
#include <vector>

namespace t3orb::ui {

// Thousands of small shapes a frame, drawn band by band of the image's rows: everything that
// touches a band is drawn while its pixels are still in the processor's cache, where drawing the
// shapes one after another over a large image waits on memory for nearly every one. Each pixel
// still sees the shapes in the order they were added, so the result is the same.
class ShapeBatch {
public:
    static constexpr int BandRows = 32;
    // A band is cut into tiles this wide, so a caller can tell which parts of it the shapes touch.
    static constexpr int TileColumns = 64;

    // Starts a new batch for an image of `size`; shapes wholly outside it are dropped.
    void clear(QSize size);
    // Coordinates in the image's device pixels; colours not premultiplied.
    void addSegment(QPointF from, QPointF to, double halfWidth, QRgb colour,
                    SegmentEnd end = SegmentEnd::Round);
    void addGlow(QPointF centre, double radius, QRgb colour);

    int bandCount() const { return static_cast<int>(m_bands.size()); }
    int tilesPerBand() const { return m_tilesPerBand; }
    // Whether a shape of the batch reaches into tile `tile` of band `band`.
    bool touches(int band, int tile) const {
        return m_touched[static_cast<size_t>(band) * m_tilesPerBand + tile];
    }

    // Calls `beforeBand` for each band's rows (even one no shape touches), then draws the band's
    // shapes; the batch is kept for another draw until cleared.
    void draw(QImage &image, const std::function<void(const Pixels &, RowSpan)> &beforeBand) const;

private:
    struct Shape {
        PreparedSegment segment; // worked out once for all the bands it touches
        QPointF centre;          // of a glow
        float radius = 0;        // of a glow; none for a segment
        QRgb colour = 0;         // of a glow
    };

    struct Box {
        double left, top, right, bottom;
    };
    bool within(const Box &reach) const;
    // A shape whose reach is `within` the image.
    void add(const Shape &shape, const Box &reach);

    std::vector<Shape> m_shapes;
    std::vector<std::vector<int>> m_bands; // per band: the shapes touching it, in order
    int m_width = 0;
    int m_tilesPerBand = 0;
    std::vector<bool> m_touched; // per tile of each band
};

} // namespace t3orb::ui
