#include "SoftRaster.h"

#include "PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace t3orb::ui {

namespace {

using pixel::blendCovered;

// A row number from a coordinate that may lie far outside any image.
int rowNumber(float y) {
    return static_cast<int>(std::clamp(y, -1e8f, 1e8f));
}

// The image's rows within `rows` that a shape reaching from `top` to `bottom` (in pixel
// coordinates) can touch: those whose centre lies within.
inline std::pair<int, int> rowsBetween(const Pixels &image, RowSpan rows, float top, float bottom) {
    return {std::max({0, rows.first, static_cast<int>(std::ceil(top - 0.5f))}),
            std::min({image.height - 1, rows.last, static_cast<int>(std::floor(bottom - 0.5f))})};
}

// A round dot of radius `reach` (minus half a pixel of antialiasing) around `centre`.
void blendDot(const Pixels &image, float cx, float cy, float reach, QRgb colour, RowSpan rows) {
    const auto [top, bottom] = rowsBetween(image, rows, cy - reach, cy + reach);
    const int left = std::max(0, static_cast<int>(std::ceil(cx - reach - 0.5f)));
    const int right = std::min(image.width - 1, static_cast<int>(std::floor(cx + reach - 0.5f)));
    for (int y = top; y <= bottom; ++y) {
        auto *line = image.line(y);
        const float ey = y + 0.5f - cy;
        for (int x = left; x <= right; ++x) {
            const float ex = x + 0.5f - cx;
            const float cover = reach - std::sqrt(ex * ex + ey * ey);
            if (cover > 0)
                blendCovered(line[x], colour, std::min(cover, 1.0f));
        }
    }
}

#ifdef T3ORB_PIXEL_SSE2
// What the four-pixel loops of a segment keep at hand.
struct SegmentQuads {
    __m128 alongSteps, acrossSteps; // along and across of pixels 0 to 3 from the first
    __m128 reaches, zero, ones;
    pixel::FourPixelBrush brush;

    SegmentQuads(float ux, float uy, float reach, QRgb colour)
        : alongSteps(_mm_mul_ps(_mm_set1_ps(ux), _mm_setr_ps(0, 1, 2, 3))),
          acrossSteps(_mm_mul_ps(_mm_set1_ps(uy), _mm_setr_ps(0, 1, 2, 3))),
          reaches(_mm_set1_ps(reach)), zero(_mm_setzero_ps()), ones(_mm_set1_ps(1)), brush(colour) {
    }
};
#endif

} // namespace

PreparedSegment::PreparedSegment(QPointF from, QPointF to, double halfWidth, QRgb colour,
                                 SegmentEnd end)
    : m_colour(colour) {
    m_reach = static_cast<float>(halfWidth) + 0.5f;
    m_fx = static_cast<float>(from.x());
    m_fy = static_cast<float>(from.y());
    const float dx = static_cast<float>(to.x()) - m_fx;
    const float dy = static_cast<float>(to.y()) - m_fy;
    m_length = std::sqrt(dx * dx + dy * dy);
    if (qAlpha(colour) == 0 || !(m_length >= 0) || !std::isfinite(m_fx) || !std::isfinite(m_fy))
        return; // nothing to draw, or at a position that is no number
    if (m_length < 1e-4f) {
        if (end == SegmentEnd::Round)
            m_kind = Kind::Dot;
        return;
    }
    m_kind = end == SegmentEnd::Flat ? Kind::Flat : Kind::Round;
    // A pixel centre (x + 0.5, y + 0.5) is `along` the line from its start and `across` it;
    // both change by a constant from one pixel or row to the next.
    m_ux = dx / m_length;
    m_uy = dy / m_length;
    m_alongAt00 = (0.5f - m_fx) * m_ux + (0.5f - m_fy) * m_uy;
    m_acrossAt00 = (0.5f - m_fx) * m_uy - (0.5f - m_fy) * m_ux;
    // A square end's corners reach half a pixel past it along the line and `reach` across it;
    // a round end reaches `reach` every way.
    const float spanY =
        m_kind == Kind::Flat ? 0.5f * std::abs(m_uy) + m_reach * std::abs(m_ux) : m_reach;
    m_top = rowNumber(std::ceil(std::min(m_fy, m_fy + dy) - spanY - 0.5f));
    m_bottom = rowNumber(std::floor(std::max(m_fy, m_fy + dy) + spanY - 0.5f));
    // Along from half a pixel before the start to half a pixel past the end when square, from
    // the start (flat) to the end of the round end otherwise.
    const float alongLow = m_kind == Kind::Flat ? -0.5f : 0.0f;
    const float alongHigh = m_kind == Kind::Flat ? m_length + 0.5f : m_length + m_reach;
    m_across = limits(m_acrossAt00, -m_ux, m_uy, -m_reach, m_reach);
    m_along = limits(m_alongAt00, m_uy, m_ux, alongLow, alongHigh);
    const float rowWidth =
        std::min({std::abs(m_uy) > 1e-6f ? 2 * m_reach / std::abs(m_uy) : 1e9f,
                  std::abs(m_ux) > 1e-6f ? (alongHigh - alongLow) / std::abs(m_ux) : 1e9f, 64.0f});
    m_rowPixels = static_cast<int>(rowWidth + 0.01f) + 1; // centres in an open interval
}

// Where a0 + aStep·y + b·x lies strictly between lo and hi: on row y an interval of x from
// `from + step·y` to `to + step·y`, so a row needs no division. When b is zero the condition
// does not depend on x, and it narrows the rows instead.
PreparedSegment::RowLimits PreparedSegment::limits(float a0, float aStep, float b, float lo,
                                                   float hi) {
    RowLimits limits;
    if (std::abs(b) >= 1e-6f) {
        const float inverse = 1 / b; // x = (bound − a0 − aStep·y) / b
        limits.from = (lo - a0) * inverse;
        limits.to = (hi - a0) * inverse;
        limits.step = -aStep * inverse;
        if (b < 0)
            std::swap(limits.from, limits.to);
    } else if (std::abs(aStep) >= 1e-6f) {
        float first = (lo - a0) / aStep;
        float last = (hi - a0) / aStep;
        if (aStep < 0)
            std::swap(first, last);
        m_top = std::max(m_top, rowNumber(std::floor(first)) + 1);
        m_bottom = std::min(m_bottom, rowNumber(std::ceil(last)) - 1);
    } else if (!(a0 > lo && a0 < hi)) {
        m_bottom = m_top - 1;
    }
    return limits;
}

// Calls `row(line, x, last, along, across)` for each row of `rows` the segment reaches, with
// the pixels x to `last` whose centres lie within its limits (along and across of pixel x
// given). The row limits move by a constant per row, so a row needs no division. With `Groups`
// set, a row's x is moved left where needed so that that many groups of four pixels from it
// stay in the image.
template <int Groups, typename Row>
void PreparedSegment::walkRows(const Pixels &image, RowSpan rows, Row &&row) const {
    // Everything the loop needs is copied here: the drawing's stores of pixels could otherwise
    // stand for stores into this segment or the image's description, to be read again each row.
    const int top = std::max({0, rows.first, m_top});
    const int bottom = std::min({image.height - 1, rows.last, m_bottom});
    const float lastColumn = static_cast<float>(image.width - 1);
    const int lastStart = image.width - 4 * Groups;
    uchar *const bits = image.bits;
    const qsizetype stride = image.stride;
    const float ux = m_ux;
    const float uy = m_uy;
    const RowLimits across = m_across;
    const RowLimits along = m_along;
    float acrossFrom = across.from + across.step * top;
    float acrossTo = across.to + across.step * top;
    float alongFrom = along.from + along.step * top;
    float alongTo = along.to + along.step * top;
    float alongAtRow = m_alongAt00 + top * uy;
    float acrossAtRow = m_acrossAt00 - top * ux;
    for (int y = top; y <= bottom; ++y, acrossFrom += across.step, acrossTo += across.step,
             alongFrom += along.step, alongTo += along.step, alongAtRow += uy, acrossAtRow -= ux) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + y * stride);
        if constexpr (Groups > 0) {
            // No test of whether the row holds a pixel at all: past the segment's ends the
            // groups get no coverage, which costs less than the test for the many rows that do.
            const float firstX =
                std::min(std::max(std::max(acrossFrom, alongFrom), 0.0f), lastColumn);
            int x = static_cast<int>(firstX); // at least 0 here, so a cast rounds down
            x = std::min(x + (x < firstX), lastStart);
            row(line, x, x + 4 * Groups - 1, alongAtRow + x * ux, acrossAtRow + x * uy);
        } else {
            const float firstX = std::max(std::max(acrossFrom, alongFrom), 0.0f);
            const float lastX = std::min(std::min(acrossTo, alongTo), lastColumn);
            if (firstX > lastX)
                continue;
            int x = static_cast<int>(firstX); // at least 0 here, so a cast rounds down
            x += x < firstX;
            row(line, x, static_cast<int>(lastX), alongAtRow + x * ux, acrossAtRow + x * uy);
        }
    }
}

void PreparedSegment::blend(const Pixels &image, RowSpan rows) const {
    switch (m_kind) {
    case Kind::Nothing:
        return;
    case Kind::Dot:
        blendDot(image, m_fx, m_fy, m_reach, m_colour, rows);
        return;
    case Kind::Round:
        blendRound(image, rows);
        return;
    case Kind::Flat:
        blendFlat(image, rows);
        return;
    }
}

// A flat start and a round end: the coverage of a pixel is how far within `reach` of the line
// (past the end: of the end point) its centre lies.
void PreparedSegment::blendRound(const Pixels &image, RowSpan rows) const {
    const float ux = m_ux;
    const float uy = m_uy;
    const float length = m_length;
    const float reach = m_reach;
    const QRgb colour = m_colour;
    const int width = image.width;
#ifdef T3ORB_PIXEL_SSE2
    const SegmentQuads q(ux, uy, reach, colour);
    const __m128 lengths = _mm_set1_ps(length);
#endif
    walkRows<0>(image, rows, [&](QRgb *line, int x, int last, float along, float across) {
#ifdef T3ORB_PIXEL_SSE2
        // Four pixels at a time: a row is rarely longer, and a pixel past the line's end gets
        // no coverage from the same sums, so the last group needs no mask.
        for (; x <= last && x + 3 < width; x += 4, along += 4 * ux, across += 4 * uy) {
            const __m128 alongs = _mm_add_ps(_mm_set1_ps(along), q.alongSteps);
            const __m128 acrosses = _mm_add_ps(_mm_set1_ps(across), q.acrossSteps);
            const __m128 past = _mm_max_ps(_mm_sub_ps(alongs, lengths), q.zero);
            const __m128 distance =
                _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(past, past), _mm_mul_ps(acrosses, acrosses)));
            __m128 cover = _mm_min_ps(_mm_max_ps(_mm_sub_ps(q.reaches, distance), q.zero), q.ones);
            cover = _mm_andnot_ps(_mm_cmplt_ps(alongs, q.zero), cover); // the flat start
            q.brush.blend(line + x, cover);
        }
#endif
        for (; x <= last; ++x, along += ux, across += uy) {
            const float past = std::max(along - length, 0.0f); // into the round end
            const float distance = std::sqrt(past * past + across * across);
            const float cover = std::clamp(reach - distance, 0.0f, 1.0f);
            if (along >= 0 && cover > 0) // not before the flat start
                blendCovered(line[x], colour, cover);
        }
    });
}

// Cut square at both ends, each end fading over a pixel: the coverage of a pixel is the least
// of how far inside each of the four edges its centre lies (plus half a pixel). Needs no square
// root, and the fading ends of two segments laid end to end add up to one.
void PreparedSegment::blendFlat(const Pixels &image, RowSpan rows) const {
    const float ux = m_ux;
    const float uy = m_uy;
    const float reach = m_reach;
    const QRgb colour = m_colour;
    const int width = image.width;
    const float startEdge = 0.5f;
    const float endEdge = m_length + 0.5f;
#ifdef T3ORB_PIXEL_SSE2
    const SegmentQuads q(ux, uy, reach, colour);
    const __m128 starts = _mm_set1_ps(startEdge);
    const __m128 ends = _mm_set1_ps(endEdge);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const auto blendGroup = [q, starts, ends, signBit](QRgb *pixels, float along, float across) {
        const __m128 alongs = _mm_add_ps(_mm_set1_ps(along), q.alongSteps);
        const __m128 acrosses =
            _mm_andnot_ps(signBit, _mm_add_ps(_mm_set1_ps(across), q.acrossSteps));
        const __m128 inside =
            _mm_min_ps(_mm_min_ps(_mm_sub_ps(q.reaches, acrosses), _mm_add_ps(alongs, starts)),
                       _mm_min_ps(_mm_sub_ps(ends, alongs), q.ones));
        q.brush.blend(pixels, _mm_max_ps(inside, q.zero));
    };
    // A steep line holds few pixels per row. It gets a fixed number of groups of four per row,
    // their pixels past its edges getting no coverage: a row of one or two groups costs less
    // than the processor's wrong guesses of where a row of varying length ends.
    if (width >= 8 && m_rowPixels <= 4) {
        walkRows<1>(image, rows, [blendGroup](QRgb *line, int x, int, float along, float across) {
            blendGroup(line + x, along, across);
        });
        return;
    }
    if (width >= 8 && m_rowPixels <= 8) {
        walkRows<2>(image, rows,
                    [blendGroup, ux, uy](QRgb *line, int x, int, float along, float across) {
                        blendGroup(line + x, along, across);
                        blendGroup(line + x + 4, along + 4 * ux, across + 4 * uy);
                    });
        return;
    }
#endif
    walkRows<0>(image, rows, [&](QRgb *line, int x, int last, float along, float across) {
#ifdef T3ORB_PIXEL_SSE2
        for (; x <= last && x + 3 < width; x += 4, along += 4 * ux, across += 4 * uy)
            blendGroup(line + x, along, across);
#endif
        for (; x <= last; ++x, along += ux, across += uy) {
            const float cover =
                std::min({reach - std::abs(across), along + startEdge, endEdge - along, 1.0f});
            if (cover > 0)
                blendCovered(line[x], colour, cover);
        }
    });
}

void blendSegment(const Pixels &image, QPointF from, QPointF to, double halfWidth, QRgb colour,
                  RowSpan rows, SegmentEnd end) {
    PreparedSegment(from, to, halfWidth, colour, end).blend(image, rows);
}

int straightRunEnd(const QPointF *points, int from, int count, double tolerance) {
    // Whether `point` lies within `tolerance` of the segment (not only of its line: a trail may
    // turn back), in squares, for thousands of trails a frame.
    const double toleranceSquared = tolerance * tolerance;
    const auto near = [toleranceSquared](QPointF point, QPointF start, QPointF end) {
        const QPointF chord = end - start;
        const QPointF off = point - start;
        const double along = QPointF::dotProduct(off, chord);
        const double lengthSquared = QPointF::dotProduct(chord, chord);
        if (along <= 0)
            return QPointF::dotProduct(off, off) <= toleranceSquared;
        if (along >= lengthSquared) {
            const QPointF past = point - end;
            return QPointF::dotProduct(past, past) <= toleranceSquared;
        }
        const double across = chord.x() * off.y() - chord.y() * off.x(); // times the length
        return across * across <= toleranceSquared * lengthSquared;
    };
    int end = from + 1;
    for (int next = end + 1; next < count; ++next) {
        for (int k = from + 1; k < next; ++k) {
            if (!near(points[k], points[from], points[next]))
                return end;
        }
        end = next;
    }
    return end;
}

void blendPolyline(QImage &image, const QPolygonF &points, double halfWidth, const QColor &colour) {
    const Pixels pixels(image);
    pixel::clearUpperVectorState();
    for (qsizetype i = 1; i < points.size(); ++i)
        blendSegment(pixels, points[i - 1], points[i], halfWidth, colour.rgba());
}

namespace {

// Walks the pixels within `radius` of `centre` and blends `colour` over each at the coverage
// `falloff` gives for its squared distance in radii (0 at the centre, 1 at the rim): four pixels
// at a time with `falloffFour` where the processor can.
template <typename Falloff, typename FalloffFour>
void blendRadial(const Pixels &image, QPointF centre, double radius, QRgb colour, RowSpan rows,
                 Falloff falloff, [[maybe_unused]] FalloffFour falloffFour) {
    if (qAlpha(colour) == 0 || !(radius > 0))
        return;
    const float cx = static_cast<float>(centre.x());
    const float cy = static_cast<float>(centre.y());
    const float r = static_cast<float>(radius);
    const auto [top, bottom] = rowsBetween(image, rows, cy - r, cy + r);
    const int left = std::max(0, static_cast<int>(std::ceil(cx - r - 0.5f)));
    const int right = std::min(image.width - 1, static_cast<int>(std::floor(cx + r - 0.5f)));
    const float inverse = 1 / (r * r);
#ifdef T3ORB_PIXEL_SSE2
    const __m128 steps = _mm_setr_ps(0, 1, 2, 3);
    const __m128 inverses = _mm_set1_ps(inverse);
    const pixel::FourPixelBrush brush(colour);
#endif
    for (int y = top; y <= bottom; ++y) {
        QRgb *line = image.line(y);
        const float ey = y + 0.5f - cy;
        int x = left;
#ifdef T3ORB_PIXEL_SSE2
        const __m128 eySquared = _mm_set1_ps(ey * ey);
        for (; x + 3 <= right; x += 4) {
            const __m128 ex = _mm_add_ps(_mm_set1_ps(x + 0.5f - cx), steps);
            const __m128 d2 = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(ex, ex), eySquared), inverses);
            brush.blend(line + x, falloffFour(d2));
        }
#endif
        for (; x <= right; ++x) {
            const float ex = x + 0.5f - cx;
            const float d2 = (ex * ex + ey * ey) * inverse;
            if (d2 < 1)
                blendCovered(line[x], colour, falloff(d2));
        }
    }
}

} // namespace

void blendSpot(const Pixels &image, QPointF centre, double radius, QRgb colour, RowSpan rows) {
    // Even from the centre to the rim.
    blendRadial(
        image, centre, radius, colour, rows, [](float d2) { return 1 - std::sqrt(d2); },
        [](auto d2) {
#ifdef T3ORB_PIXEL_SSE2
            return _mm_max_ps(_mm_sub_ps(_mm_set1_ps(1), _mm_sqrt_ps(d2)), _mm_setzero_ps());
#else
            return d2;
#endif
        });
}

void blendGlow(const Pixels &image, QPointF centre, double radius, QRgb colour, RowSpan rows) {
    // Bright in the middle, a long soft edge.
    const auto near = [](float d2) { return (1 - d2) * (1 - d2); };
    blendRadial(image, centre, radius, colour, rows, near, [](auto d2) {
#ifdef T3ORB_PIXEL_SSE2
        const __m128 near = _mm_max_ps(_mm_sub_ps(_mm_set1_ps(1), d2), _mm_setzero_ps());
        return _mm_mul_ps(near, near);
#else
        return d2;
#endif
    });
}

void blendPicture(const Pixels &image, const QImage &picture, QPoint at, double opacity,
                  RowSpan rows) {
    const auto alpha = static_cast<quint32>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    if (alpha == 0 || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int top = std::max({0, at.y(), rows.first});
    const int bottom = std::min({image.height - 1, at.y() + picture.height() - 1, rows.last});
    const int left = std::max(0, at.x());
    const int right = std::min(image.width - 1, at.x() + picture.width() - 1);
#ifdef T3ORB_PIXEL_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphas = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    // x·a/255 for 16-bit lanes holding bytes, rounded as QPainter rounds.
    const auto scale = [&](__m128i x, __m128i a) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    // Each pixel's alpha (lane 3 of its four) in all four of its lanes.
    const auto spreadAlpha = [](__m128i x) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)),
                                   _MM_SHUFFLE(3, 3, 3, 3));
    };
#endif
    for (int y = top; y <= bottom; ++y) {
        QRgb *line = image.line(y);
        // The picture's pixel under image column x is source[x - at.x()].
        const auto *source = reinterpret_cast<const QRgb *>(picture.constScanLine(y - at.y()));
        int x = left;
#ifdef T3ORB_PIXEL_SSE2
        for (; x + 3 <= right; x += 4) {
            const __m128i s =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + (x - at.x())));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
                continue; // clear
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
            const __m128i sLow = scale(_mm_unpacklo_epi8(s, zero), alphas);
            const __m128i sHigh = scale(_mm_unpackhi_epi8(s, zero), alphas);
            const __m128i dLow =
                scale(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, spreadAlpha(sLow)));
            const __m128i dHigh =
                scale(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, spreadAlpha(sHigh)));
            _mm_storeu_si128(
                reinterpret_cast<__m128i *>(line + x),
                _mm_packus_epi16(_mm_add_epi16(sLow, dLow), _mm_add_epi16(sHigh, dHigh)));
        }
#endif
        for (; x <= right; ++x) {
            if (const QRgb s = source[x - at.x()])
                line[x] = pixel::laidOver(alpha == 255 ? s : pixel::scaled(s, alpha), line[x]);
        }
    }
}

void fadeQuarterToBlack(const Pixels &image, RowSpan rows, RowSpan columns) {
    const int first = std::max(0, columns.first);
    const int width = std::min(image.width - 1, columns.last) + 1; // past the last column
    const int last = std::min(image.height - 1, rows.last);
    // Three quarters of each colour, rounded down, is the colour less a quarter rounded up.
    for (int y = std::max(0, rows.first); y <= last; ++y) {
        QRgb *line = image.line(y);
        int x = first;
#ifdef T3ORB_PIXEL_SSE2
        // Sixteen channels at once: two rounding-up halvings make the quarter.
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000));
        // The next row (after a band, the next band's first) comes from memory while this one
        // fades.
        const QRgb *next = image.line(std::min(y + 1, image.height - 1));
        for (; x + 3 < width; x += 4) {
            if ((x & 15) == 0)
                _mm_prefetch(reinterpret_cast<const char *>(next + x), _MM_HINT_T0);
            auto *pixels = reinterpret_cast<__m128i *>(line + x);
            const __m128i colour = _mm_loadu_si128(pixels);
            const __m128i quarter = _mm_avg_epu8(_mm_avg_epu8(colour, zero), zero);
            _mm_storeu_si128(pixels, _mm_or_si128(_mm_subs_epu8(colour, quarter), opaque));
        }
#endif
        for (; x < width; ++x) {
            const quint32 redBlue = line[x] & 0xff00ff;
            const quint32 green = line[x] & 0xff00;
            line[x] = 0xff000000 | ((((redBlue << 1) + redBlue) >> 2) & 0xff00ff) |
                      ((((green << 1) + green) >> 2) & 0xff00);
        }
    }
}

QColor gradientAt(const QGradientStops &stops, double t) {
    if (stops.isEmpty())
        return {};
    if (t <= stops.first().first)
        return stops.first().second;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const auto &[end, to] = stops[i];
        if (t <= end) {
            const auto &[start, from] = stops[i - 1];
            const double k = end > start ? (t - start) / (end - start) : 1;
            const auto mix = [k](float a, float b) { return static_cast<float>(a + (b - a) * k); };
            return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                                    mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
        }
    }
    return stops.last().second;
}

void RadialBackdrop::prepare(QSize deviceSize, double deviceRadius) {
    m_size = deviceSize;
    m_last = QImage();
    m_lastValid = false;
    m_lastSize = QSize();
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

RadialBackdrop::Colours RadialBackdrop::coloursOf(const std::function<QColor(double)> &colourAt) {
    Colours colours;
    for (int i = 0; i < 256; ++i)
        colours[i] = qPremultiply(colourAt(i / 255.0).rgba());
    return colours;
}

void RadialBackdrop::fill(QImage &image, QPointF centre, const Colours &colours,
                          const std::function<void(RowSpan)> &over) {
    const int w = std::min(image.width(), m_size.width());
    const int h = std::min(image.height(), m_size.height());
    if (w <= 0 || h <= 0)
        return;
    const QPoint at(std::clamp(static_cast<int>(std::lround(centre.x())), 0, w - 1),
                    std::clamp(static_cast<int>(std::lround(centre.y())), 0, h - 1));
    // A light that changes is drawn straight into the image; one that stays is drawn once more
    // into a still copy, and the frames after that copy it, which is cheaper than looking up
    // every pixel.
    const bool same = at == m_lastCentre && colours == m_lastColours && m_lastSize == image.size();
    m_lastCentre = at;
    m_lastColours = colours;
    m_lastSize = image.size();
    if (!same) {
        m_lastValid = false;
        draw(image, at, colours);
        if (over)
            over({});
        return;
    }
    if (!m_lastValid) {
        if (m_last.size() != image.size())
            m_last = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        draw(m_last, at, colours);
        m_lastValid = true;
    }
    const qsizetype bytes = std::min(image.bytesPerLine(), m_last.bytesPerLine());
    for (int first = 0; first < h; first += BandRows) {
        const int last = std::min(h, first + BandRows) - 1;
        for (int y = first; y <= last; ++y)
            std::memcpy(image.scanLine(y), m_last.constScanLine(y), bytes);
        if (over)
            over({first, last == h - 1 ? std::numeric_limits<int>::max() : last});
    }
}

void RadialBackdrop::draw(QImage &image, QPoint at, const Colours &colours) const {
    pixel::clearUpperVectorState();
    const int w = std::min(image.width(), m_size.width());
    const int h = std::min(image.height(), m_size.height());
    const qsizetype rowBytes = static_cast<qsizetype>(w) * sizeof(QRgb);
    // The gradient is symmetric about the centre: a row is the table read outwards from the
    // centre's column, the columns left of it mirror those right of it, and the row as far above
    // the centre as another is below is the same row, so it is copied.
    const int reach = std::max(at.y(), h - 1 - at.y());
    for (int d = 0; d <= reach; ++d) {
        const int below = at.y() + d;
        const int above = at.y() - d;
        const int y = below < h ? below : above;
        const quint8 *steps = m_steps.data() + static_cast<size_t>(d) * m_size.width();
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = at.x(); x < w; ++x)
            line[x] = colours[steps[x - at.x()]];
        const int mirrored = std::min(at.x(), w - 1 - at.x());
        for (int x = at.x() - 1; x >= at.x() - mirrored; --x)
            line[x] = line[2 * at.x() - x];
        for (int x = at.x() - mirrored - 1; x >= 0; --x)
            line[x] = colours[steps[at.x() - x]];
        if (y == below && above >= 0 && above != below)
            std::memcpy(image.scanLine(above), line, rowBytes);
    }
}

} // namespace t3orb::ui
