/*
 * Writes lines, glows, fades and radial gradients straight into the memory of 32-bit premultiplied
 * images. Lines and glows turn a pixel's distance from the shape into a coverage of 0 to 255 and
 * leave the mixing to blend. The radial backdrop works from a table instead: prepare measures the
 * distances once per size, and fill maps them to colours and keeps the finished picture for frames
 * where nothing changed.
 */
#include "SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace t3orb::ui {

namespace {

// Multiplies the four 8-bit channels of `x` by a / 255 (a in 0–255), two at a time.
inline quint32 byteMul(quint32 x, quint32 a) {
    // Red and blue go through one multiplication, alpha and green through the other, each with 16
    // bits of room. Adding the product's own upper byte and a half makes the shift a rounded
    // division by 255: 200 × 128 = 25600, plus 100 and 128, shifted by 8 gives 100.
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// Source-over of a premultiplied colour at coverage `cover` (0–255).
inline void blend(QRgb &under, QRgb colour, quint32 cover) {
    const quint32 source = cover == 255 ? colour : byteMul(colour, cover);
    const quint32 alpha = source >> 24;
    // The sum can't spill into the next channel as long as both colours are premultiplied: a
    // source channel is at most alpha, and the rest at most 255 - alpha.
    under = alpha == 255 ? source : source + byteMul(under, 255 - alpha);
}

} // namespace

void blendSegment(QImage &image, QPointF from, QPointF to, double halfWidth, const QColor &colour) {
    const QRgb premultiplied = qPremultiply(colour.rgba());
    if (qAlpha(premultiplied) == 0)
        return;
    const float hw = static_cast<float>(halfWidth);
    const float reach = hw + 0.5f;
    // The edge is one pixel wide, centred on the half width. For a half width of 2, cover is full
    // up to 1.5 and gone at 2.5; a distance of 2 gives 127. Below 0.5 there is no full core.
    const float inner = std::max(0.0f, hw - 0.5f);
    const float innerSquared = inner * inner;
    const float reachSquared = reach * reach;
    const int width = image.width();
    const int height = image.height();
    const float fx = static_cast<float>(from.x());
    const float fy = static_cast<float>(from.y());
    const float tx = static_cast<float>(to.x());
    const float ty = static_cast<float>(to.y());
    const int top = std::max(0, static_cast<int>(std::floor(std::min(fy, ty) - reach)));
    const int bottom = std::min(height - 1, static_cast<int>(std::ceil(std::max(fy, ty) + reach)));
    if (top > bottom)
        return;
    const float dx = tx - fx;
    const float dy = ty - fy;
    const float lengthSquared = dx * dx + dy * dy;
    // A segment without length gets t = 0 for each pixel and so becomes a round dot instead of
    // dividing by zero.
    const float inverseLength = lengthSquared > 0 ? 1 / lengthSquared : 0;
    const float left = std::min(fx, tx) - reach;
    const float right = std::max(fx, tx) + reach;
    // For an almost level line dx / dy would grow without bound, so its rows use the full width of
    // the box.
    const bool steep = std::abs(dy) > 1e-3f;
    const float slope = steep ? dx / dy : 0;
    // Half the band's width measured along a row, which is more than across the line: a reach of
    // 2.5 at slope 1 gives about 3.5.
    const float bandHalf = steep ? reach * std::sqrt(1 + slope * slope) : 0;
    // Fetched once, outside the loops, because bits() first detaches an image that shares its
    // data.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        const float py = y + 0.5f;
        // The row's span: where the line's band crosses it, within the segment's box, widened
        // near `to` for its round end.
        float x0 = left;
        float x1 = right;
        if (steep) {
            const float centre = fx + (py - fy) * slope;
            x0 = std::max(x0, centre - bandHalf);
            x1 = std::min(x1, centre + bandHalf);
            if (std::abs(py - ty) <= reach) {
                x0 = std::min(x0, std::max(left, tx - reach));
                x1 = std::max(x1, std::min(right, tx + reach));
            }
        }
        const int first = std::max(0, static_cast<int>(std::floor(x0)));
        const int last = std::min(width - 1, static_cast<int>(std::ceil(x1)));
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        const float qy = py - fy;
        for (int x = first; x <= last; ++x) {
            const float px = x + 0.5f - fx;
            // Where the pixel's centre falls along the segment, 0 at `from` and 1 at `to`. Holding
            // it at 1 measures pixels beyond the end from `to` itself, which rounds that end.
            float t = (px * dx + qy * dy) * inverseLength;
            if (t < 0)
                continue; // the flat start: the previous segment's round end covers it
            t = std::min(t, 1.0f);
            const float ex = px - t * dx;
            const float ey = qy - t * dy;
            const float d2 = ex * ex + ey * ey;
            if (d2 >= reachSquared)
                continue;
            quint32 cover = 255;
            // The root is taken only for edge pixels; the others are decided by squared distances.
            if (d2 > innerSquared)
                cover = static_cast<quint32>(std::clamp(reach - std::sqrt(d2), 0.0f, 1.0f) * 255);
            if (cover)
                blend(line[x], premultiplied, cover);
        }
    }
}

void blendPolyline(QImage &image, const QPolygonF &points, double halfWidth, const QColor &colour) {
    // Fewer than two points draw nothing.
    for (qsizetype i = 1; i < points.size(); ++i)
        blendSegment(image, points[i - 1], points[i], halfWidth, colour);
}

void blendGlow(QImage &image, QPointF centre, double radius, const QColor &colour) {
    const QRgb premultiplied = qPremultiply(colour.rgba());
    const int top = std::max(0, static_cast<int>(centre.y() - radius));
    const int bottom = std::min(image.height() - 1, static_cast<int>(centre.y() + radius));
    const int left = std::max(0, static_cast<int>(centre.x() - radius));
    const int right = std::min(image.width() - 1, static_cast<int>(centre.x() + radius));
    // Scales squared distances so that 1 is the rim, which saves a root per pixel. Halfway out the
    // value is 0.25, the falloff 0.75² = 0.5625 and the cover 143.
    const double inverse = 1 / (radius * radius);
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        const double ey = y + 0.5 - centre.y();
        for (int x = left; x <= right; ++x) {
            const double ex = x + 0.5 - centre.x();
            const double d2 = (ex * ex + ey * ey) * inverse;
            if (d2 >= 1)
                continue;
            // Bright in the middle, a long soft edge.
            const double falloff = (1 - d2) * (1 - d2);
            blend(line[x], premultiplied, static_cast<quint32>(falloff * 255));
        }
    }
}

void fadeQuarterToBlack(QImage &image) {
    const int width = image.width();
    const int height = image.height();
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Three quarters of each colour, rounded down: shifts and adds only, and no branches, so the
    // compiler does several pixels at once.
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(bits + y * stride);
        for (int x = 0; x < width; ++x) {
            // Red and blue have an empty byte above them, so three times their value still fits;
            // the mask afterwards drops the bits shifted out of red. 200 becomes 150 and 1 becomes
            // 0, so trails do reach black. Alpha is set to opaque.
            const quint32 redBlue = line[x] & 0xff00ff;
            const quint32 green = line[x] & 0xff00;
            line[x] = 0xff000000 | ((((redBlue << 1) + redBlue) >> 2) & 0xff00ff) |
                      ((((green << 1) + green) >> 2) & 0xff00);
        }
    }
}

// Expects stops in rising order. Before the first and after the last the end colours hold; no
// stops give an invalid colour.
QColor gradientAt(const QGradientStops &stops, double t) {
    if (stops.isEmpty())
        return {};
    if (t <= stops.first().first)
        return stops.first().second;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const auto &[end, to] = stops[i];
        if (t <= end) {
            const auto &[start, from] = stops[i - 1];
            // Between stops at 0.2 and 0.6, t = 0.3 gives k = 0.25. Stops at the same place give 1
            // rather than a division by zero.
            const double k = end > start ? (t - start) / (end - start) : 1;
            const auto mix = [k](float a, float b) { return static_cast<float>(a + (b - a) * k); };
            return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                                    mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
        }
    }
    return stops.last().second;
}

// Measures one quadrant, from a centre at the top left corner. It is as large as the whole
// surface, so it reaches far enough wherever the centre lies. With a radius of 510, pixel (30, 40)
// is 50 away and gets step 25; the radius and beyond get 255.
void RadialBackdrop::prepare(QSize deviceSize, double deviceRadius) {
    m_size = deviceSize;
    const int w = deviceSize.width();
    const int h = deviceSize.height();
    m_steps.assign(static_cast<size_t>(w) * h, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double t = std::sqrt(double(x) * x + double(y) * y) / deviceRadius;
            m_steps[static_cast<size_t>(y) * w + x] =
                static_cast<quint8>(std::min(255.0, std::round(t * 255)));
        }
    }
}

void RadialBackdrop::fill(QImage &image, QPointF centre,
                          const std::function<QColor(double)> &colourAt) {
    // Asks for 256 colours per call instead of one per pixel. They also serve to tell whether the
    // kept picture still fits.
    std::array<QRgb, 256> colours;
    for (int i = 0; i < 256; ++i)
        colours[i] = qPremultiply(colourAt(i / 255.0).rgba());
    const int w = std::min(image.width(), m_size.width());
    const int h = std::min(image.height(), m_size.height());
    // Rounded to a whole pixel, because the table knows only whole distances, and held inside the
    // area so that no lookup leaves the table. Needs a width and height of at least 1.
    const QPoint at(std::clamp(static_cast<int>(std::lround(centre.x())), 0, w - 1),
                    std::clamp(static_cast<int>(std::lround(centre.y())), 0, h - 1));
    if (m_last.size() != image.size() || at != m_lastCentre || colours != m_lastColours) {
        m_last = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        m_lastCentre = at;
        m_lastColours = colours;
        // Each quadrant around the centre is the table read forwards or backwards.
        for (int y = 0; y < h; ++y) {
            // Rows equally far above and below the centre share a table row. Likewise, pixels 3 to
            // the left and 3 to the right both read entry 3.
            const quint8 *steps =
                m_steps.data() + static_cast<size_t>(std::abs(y - at.y())) * m_size.width();
            auto *line = reinterpret_cast<QRgb *>(m_last.scanLine(y));
            for (int x = at.x(); x < w; ++x)
                line[x] = colours[steps[x - at.x()]];
            for (int x = 0; x < at.x(); ++x)
                line[x] = colours[steps[at.x() - x]];
        }
    }
    // Copied row by row, taking the shorter row length, since the two images may pad their rows
    // differently.
    const qsizetype bytes = std::min(image.bytesPerLine(), m_last.bytesPerLine());
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), m_last.constScanLine(y), bytes);
}

} // namespace t3orb::ui
