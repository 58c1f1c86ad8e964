#pragma once

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPointF>
#include <QPolygonF>

#include <array>
#include <functional>
#include <limits>
#include <vector>

namespace t3orb::ui {

// Drawing that QPainter does well but slowly when there are thousands of small shapes a frame:
// straight into a premultiplied ARGB32 image, coordinates in its device pixels, blending over
// what is there.

// The rows of an image a drawing may touch, both ends included; the image's own rows bound them
// too. Drawing a batch band by band passes each band's rows.
struct RowSpan {
    int first = 0;
    int last = std::numeric_limits<int>::max();
};

// The pixels of a premultiplied ARGB32 image, taken once for many drawings: asking the image
// for them at each of thousands of small shapes a frame costs more than some of the shapes.
// Valid while the image is neither copied nor changed in size.
struct Pixels {
    uchar *bits;
    qsizetype stride;
    int width;
    int height;

    // Not explicit, so that the drawing functions take an image as well.
    Pixels(QImage &image)
        : bits(image.bits()), stride(image.bytesPerLine()), width(image.width()),
          height(image.height()) {}
    QRgb *line(int y) const { return reinterpret_cast<QRgb *>(bits + y * stride); }
};

// How a segment ends at `to`.
enum class SegmentEnd {
    // Round, so that the segments of a bending line meet without a gap (its start is flat, and
    // the previous segment's round end covers it).
    Round,
    // Cut square at `to` as at `from`, each end fading over a pixel, so that segments laid end to
    // end join without a seam or a doubled spot, as a painted line of several segments does.
    Flat,
};

// A line from `from` to `to`, `halfWidth` on each side, antialiased, worked out once to be drawn
// a band of rows at a time (as a batch of shapes draws it). Colours here are not premultiplied
// (as QColor::rgba() gives them).
class PreparedSegment {
public:
    PreparedSegment() = default; // nothing
    PreparedSegment(QPointF from, QPointF to, double halfWidth, QRgb colour, SegmentEnd end);

    // Draws the part of the segment within `rows`.
    void blend(const Pixels &image, RowSpan rows = {}) const;

private:
    enum class Kind : quint8 { Nothing, Dot, Round, Flat };
    // On row y, x from `from + step·y` to `to + step·y`.
    struct RowLimits {
        float from = -1e9f;
        float to = 1e9f;
        float step = 0;
    };

    RowLimits limits(float a0, float aStep, float b, float lo, float hi);
    template <int Groups, typename Row>
    void walkRows(const Pixels &image, RowSpan rows, Row &&row) const;
    void blendRound(const Pixels &image, RowSpan rows) const;
    void blendFlat(const Pixels &image, RowSpan rows) const;

    float m_fx = 0, m_fy = 0, m_length = 0, m_reach = 0;
    float m_ux = 0, m_uy = 0;                // the unit vector along
    float m_alongAt00 = 0, m_acrossAt00 = 0; // of pixel (0, 0)'s centre
    RowLimits m_across, m_along;             // the pixels within reach across, and along it
    int m_top = 0, m_bottom = -1;            // the rows it can touch
    int m_rowPixels = 0;                     // the most pixels a row of it can hold
    QRgb m_colour = 0;
    Kind m_kind = Kind::Nothing;
};

// A line from `from` to `to`, `halfWidth` on each side, antialiased. Colours here are not
// premultiplied (as QColor::rgba() gives them).
void blendSegment(const Pixels &image, QPointF from, QPointF to, double halfWidth, QRgb colour,
                  RowSpan rows = {}, SegmentEnd end = SegmentEnd::Round);

// The last point of the run of `points` from `from` (of `count`) that one straight segment can
// stand for: every point in between lies within `tolerance` of it. Drawing a nearly straight
// line as one segment spares the work of each short piece's ends.
int straightRunEnd(const QPointF *points, int from, int count, double tolerance);

// Joined segments through `points`.
void blendPolyline(QImage &image, const QPolygonF &points, double halfWidth, const QColor &colour);

// A soft glow: `colour` at the centre, fading to nothing at `radius`.
void blendGlow(const Pixels &image, QPointF centre, double radius, QRgb colour, RowSpan rows = {});

// A round spot: `colour` at the centre, its opacity falling evenly to nothing at `radius`, as a
// disc filled with a radial gradient from the colour to its clear self looks.
void blendSpot(const Pixels &image, QPointF centre, double radius, QRgb colour, RowSpan rows = {});

// `picture` (premultiplied) over the image with its top left corner on the device pixel `at`,
// at `opacity` (0–1), as QPainter lays a picture down on whole pixels.
void blendPicture(const Pixels &image, const QImage &picture, QPoint at, double opacity,
                  RowSpan rows = {});

// Darkens an opaque image as a fill of black at 0.25 opacity would, rounding down so that the
// faintest remains reach black instead of lingering one step above it. `columns` are those of
// each row that fade (both ends included).
void fadeQuarterToBlack(const Pixels &image, RowSpan rows = {}, RowSpan columns = {});

// The colour of a gradient with `stops` at position `t`, mixed the way QPainter mixes them.
QColor gradientAt(const QGradientStops &stops, double t);

// A radial gradient that fills a whole image, drawn by copying from a table of distances made
// once per size; only the colours (256 steps from the centre to the rim) are given per frame.
class RadialBackdrop {
public:
    // For an image of `deviceSize` and a gradient reaching `deviceRadius` device pixels.
    void prepare(QSize deviceSize, double deviceRadius);
    // The gradient's 256 colours (premultiplied) from the centre to the rim: `colourAt` gives
    // the colour at a position 0 (centre) to 1 (rim and beyond).
    using Colours = std::array<QRgb, 256>;
    static Colours coloursOf(const std::function<QColor(double)> &colourAt);

    // Fills `image` with the gradient of `colours` around `centre`.
    // A frame whose colours and centre are those of the last one is a plain copy. That copy goes
    // a band of `BandRows` rows at a time (from row 0), and `over` draws on each band while it
    // is still in the cache; where the light is drawn anew, `over` is called once, for all rows.
    static constexpr int BandRows = 16;
    void fill(QImage &image, QPointF centre, const Colours &colours,
              const std::function<void(RowSpan)> &over = {});
    void fill(QImage &image, QPointF centre, const std::function<QColor(double)> &colourAt) {
        fill(image, centre, coloursOf(colourAt));
    }

private:
    void draw(QImage &image, QPoint centre, const Colours &colours) const;

    QSize m_size;
    QSize m_lastSize;
    QImage m_last;            // the still light
    bool m_lastValid = false; // whether m_last shows the light of the last frame
    QPoint m_lastCentre;
    Colours m_lastColours{};
    std::vector<quint8> m_steps; // per pixel of one quadrant: the colour step at that distance
};

} // namespace t3orb::ui
