/*
 * Draws a turning conic gradient by table lookup: each pixel's stored angle plus a turn offset
 * picks a colour step. prepare() comes before setLayers(), which sorts its angles into runs;
 * setStops() touches neither and may come before or after. draw() fills the picture with the bare
 * light, while drawBetween() sets it between two still layers and repaints just the wedges the
 * light reaches or has left. Both write m_image, and m_shownOffset tells what it holds: the calls
 * that make it stale put it back to -1.
 */
#include "ConicLight.h"

#include "backgrounds/ui/PixelBlend.h"
#include "backgrounds/ui/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace t3orb::ui {

using pixel::laidOver;
using pixel::scaled;

namespace {

// still + strength·lift in every channel, rounded: strengths in 256ths of lifts in 64ths give
// 2^14ths.
QRgb lifted(QRgb still, const std::array<qint16, 4> &lift, int strength) {
    QRgb shown = 0;
    for (int c = 0; c < 4; ++c) {
        const int base = (still >> (8 * c)) & 0xff;
        // The added 2^13 is half of 2^14, so the shift rounds to the nearest value, for negative
        // lifts too. A lift of 3200 (50 in 64ths) at strength 128 (a half) gives (409600 + 8192)
        // >> 14 = 25, so a base of 100 becomes 125.
        const int value = base + ((strength * lift[c] + (1 << 13)) >> 14);
        shown |= static_cast<QRgb>(std::clamp(value, 0, 255)) << (8 * c);
    }
    return shown;
}

#ifdef T3ORB_PIXEL_SSE2
// `lifted` for two neighbouring pixels at once, their eight channels side by side.
void liftTwo(QRgb *shown, const QRgb *still, const qint16 *lifts, int first, int second) {
    const __m128i lift = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lifts));
    const __m128i strength = _mm_set_epi16(static_cast<short>(second), static_cast<short>(second),
                                           static_cast<short>(second), static_cast<short>(second),
                                           static_cast<short>(first), static_cast<short>(first),
                                           static_cast<short>(first), static_cast<short>(first));
    // The 32-bit products, from their low and high halves.
    const __m128i low = _mm_mullo_epi16(lift, strength);
    const __m128i high = _mm_mulhi_epi16(lift, strength);
    const __m128i half = _mm_set1_epi32(1 << 13);
    const __m128i a = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(low, high), half), 14);
    const __m128i b = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(low, high), half), 14);
    const __m128i base = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i *>(still)), _mm_setzero_si128());
    // The shifted lifts lie within ±255, so packing them to 16 bits loses nothing, and the
    // unsigned packing below clamps the sums to 0 to 255 as `lifted` does.
    const __m128i sum = _mm_add_epi16(base, _mm_packs_epi32(a, b));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(shown), _mm_packus_epi16(sum, sum));
}
#endif

} // namespace

void ConicLight::prepare(QSize deviceSize, qreal pixelRatio, QPointF centre) {
    m_image = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(pixelRatio);
    m_still = QImage(); // layers of the old size
    m_angles.resize(static_cast<size_t>(deviceSize.width()) * deviceSize.height());
    size_t i = 0;
    for (int y = 0; y < deviceSize.height(); ++y) {
        for (int x = 0; x < deviceSize.width(); ++x) {
            // Counter-clockwise with y up, in turns from 0 to 1.
            double turn =
                std::atan2(centre.y() - (y + 0.5), x + 0.5 - centre.x()) / (2 * std::numbers::pi);
            if (turn < 0)
                turn += 1;
            // A pixel straight left of the centre is at 0.5 and gets step 2048. The remainder
            // takes a turn that rounded up to 1 back to step 0, which keeps each angle inside the
            // tables.
            m_angles[i++] = static_cast<quint16>(static_cast<int>(turn * Steps) % Steps);
        }
    }
    m_runs.clear(); // made with the layers
    m_shownOffset = -1;
}

void ConicLight::setStops(const QGradientStops &stops) {
    // Each step takes the colour at its middle, premultiplied because it is blended and compared
    // with 0 as it stands: a clear colour becomes 0 whatever its red, green and blue.
    for (int i = 0; i < Steps; ++i)
        m_colours[i] = qPremultiply(gradientAt(stops, (i + 0.5) / Steps).rgba());
    m_oneColour =
        !stops.isEmpty() && std::all_of(stops.begin(), stops.end(), [&](const auto &stop) {
            return (stop.second.rgba() & RGB_MASK) == (stops.first().second.rgba() & RGB_MASK);
        });
    if (m_oneColour) {
        m_colour = stops.first().second.rgba() | ~RGB_MASK;
        // Full alpha must give 256, or the light would stay short of its colour: (255 · 256 + 127)
        // / 255 = 256, and alpha 128 gives 129.
        for (int i = 0; i < Steps; ++i)
            m_strengths[i] = static_cast<quint16>((qAlpha(m_colours[i]) * 256 + 127) / 255);
    }
    m_liftsMade = false;
    m_shownOffset = -1;
}

int ConicLight::offsetAt(double startAngle) {
    // A pixel at angle a shows the gradient at (a − start) of a turn.
    double start = std::fmod(startAngle / 360, 1.0);
    if (start < 0)
        start += 1;
    // The result runs from 1 to 4096, which leaves -1 free to mean no picture; callers mask the
    // sum with Steps - 1, which wraps because Steps is a power of two. At 90 degrees the start is
    // step 1024 and the offset 3072, so a pixel at angle 1024 comes to 4096, wraps to 0 and shows
    // the first colour.
    return Steps - static_cast<int>(start * Steps) % Steps;
}

const QImage &ConicLight::draw(double startAngle) {
    m_shownOffset = -1; // the picture shows the light alone now
    const int offset = offsetAt(startAngle);
    const int width = m_image.width();
    const quint16 *angles = m_angles.data();
    for (int y = 0; y < m_image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = m_colours[(*angles++ + offset) & (Steps - 1)];
    }
    return m_image;
}

void ConicLight::setLayers(const QImage &under, const QImage &shape, const QImage &over) {
    const QSize size = m_image.size();
    // 32-bit pixels leave no padding at the end of a line: a pixel's index is its offset.
    m_under = under.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_over = over.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage coverage = shape.convertToFormat(QImage::Format_Alpha8);
    Q_ASSERT(m_under.size() == size && coverage.size() == size && m_over.size() == size);
    m_shape.resize(static_cast<size_t>(size.width()) * size.height());
    // Alpha8 lines may be padded to whole 32-bit words, so they are copied one by one to give
    // m_shape the same index per pixel as the other tables.
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(coverage.constScanLine(y), size.width(), m_shape.begin() + y * size.width());
    m_still = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_still.setDevicePixelRatio(m_image.devicePixelRatio());
    const auto *below = reinterpret_cast<const QRgb *>(m_under.constBits());
    const auto *above = reinterpret_cast<const QRgb *>(m_over.constBits());
    auto *still = reinterpret_cast<QRgb *>(m_still.bits());
    for (qsizetype i = 0; i < qsizetype(m_shape.size()); ++i)
        still[i] = laidOver(above[i], below[i]);
    // The runs hold only the pixels where the light can show at all: within its shape and not
    // under an opaque pixel of `over`. The others show the still layers.
    m_runs.clear();
    const int width = size.width();
    for (int y = 0; y < size.height(); ++y) {
        // A run stands for consecutive pixels of one row, so a new row and a gap both end it.
        bool inRun = false;
        for (int x = 0; x < width; ++x) {
            const auto pixel = static_cast<quint32>(y * width + x);
            if (m_shape[pixel] == 0 || qAlpha(above[pixel]) == 255) {
                inRun = false;
                continue;
            }
            const auto wedge = static_cast<quint16>(m_angles[pixel] / WedgeSteps);
            if (inRun && m_runs.back().wedge == wedge && m_runs.back().length < 0xffff) {
                ++m_runs.back().length;
            } else {
                // Lifts are numbered without gaps in the order makeLifts() appends them: runs of
                // 5, 3 and 2 pixels start at lifts 0, 5 and 8.
                const quint32 lift = m_runs.empty() ? 0 : m_runs.back().lift + m_runs.back().length;
                m_runs.push_back({pixel, 1, wedge, lift});
                inRun = true;
            }
        }
    }
    m_liftsMade = false;
    m_shownOffset = -1;
}

void ConicLight::makeLifts() {
    const auto *below = reinterpret_cast<const QRgb *>(m_under.constBits());
    const auto *above = reinterpret_cast<const QRgb *>(m_over.constBits());
    m_lifts.clear();
    for (const Run &run : m_runs) {
        for (quint32 i = run.from; i < run.from + run.length; ++i) {
            // How much of the light reaches the pixel: its share of the shape, less what `over`
            // hides.
            const double reach = m_shape[i] / 255.0 * (255 - qAlpha(above[i])) / 255.0;
            // Alpha is lifted like the colours, towards 255 since m_colour is opaque. Light 200
            // over 100 at reach 0.5 gives 50 · 64 = 3200. The largest difference, 255, gives
            // 16320, which fits qint16.
            const auto lift = [&](int shift) {
                const int light = (m_colour >> shift) & 0xff;
                const int under = (below[i] >> shift) & 0xff;
                return static_cast<qint16>(std::lround(reach * (light - under) * 64));
            };
            m_lifts.push_back({lift(0), lift(8), lift(16), lift(24)});
        }
    }
    m_liftsMade = true;
}

const QImage &ConicLight::drawBetween(double startAngle) {
    if (m_still.size() != m_image.size())
        return draw(startAngle); // no layers (yet)
    const int offset = offsetAt(startAngle);
    if (offset == m_shownOffset)
        return m_image;
    if (m_shownOffset < 0) // the picture shows something else: the still layers first
        std::memcpy(m_image.bits(), m_still.constBits(), m_still.sizeInBytes());
    const auto *still = reinterpret_cast<const QRgb *>(m_still.constBits());
    const auto *below = reinterpret_cast<const QRgb *>(m_under.constBits());
    const auto *above = reinterpret_cast<const QRgb *>(m_over.constBits());
    const quint8 *shape = m_shape.data();
    auto *pixels = reinterpret_cast<QRgb *>(m_image.bits());
    const quint16 *angles = m_angles.data();
    // Tells whether a wedge shows light at a given offset. An offset need not be a multiple of
    // WedgeSteps, so a wedge can straddle the light's edge and its 64 steps are looked up one by
    // one.
    const auto litAt = [this](int shift, int wedge) {
        for (int angle = wedge * WedgeSteps; angle < (wedge + 1) * WedgeSteps; ++angle) {
            if (m_colours[(angle + shift) & (Steps - 1)] != 0)
                return true;
        }
        return false;
    };
    // The old offset counts as well as the new one, or the light would leave a trail in wedges it
    // has passed. m_shownOffset must therefore still hold the last turn here and is updated
    // afterwards.
    std::array<bool, Wedges> changes{};
    for (int wedge = 0; wedge < Wedges; ++wedge)
        changes[wedge] = m_shownOffset < 0 || litAt(offset, wedge) || litAt(m_shownOffset, wedge);
    m_shownOffset = offset;
    if (m_oneColour) {
        if (!m_liftsMade)
            makeLifts();
        // Each pixel starts from its still value and not from the last picture, so rounding does
        // not build up, and at strength 0 it gets that value back exactly.
        for (const Run &run : m_runs) {
            if (!changes[run.wedge])
                continue;
            const std::array<qint16, 4> *lift = m_lifts.data() + run.lift;
            quint32 i = run.from;
            const quint32 end = run.from + run.length;
#ifdef T3ORB_PIXEL_SSE2
            for (; i + 2 <= end; i += 2, lift += 2)
                liftTwo(pixels + i, still + i, lift->data(),
                        m_strengths[(angles[i] + offset) & (Steps - 1)],
                        m_strengths[(angles[i + 1] + offset) & (Steps - 1)]);
#endif
            for (; i < end; ++i, ++lift)
                pixels[i] =
                    lifted(still[i], *lift, m_strengths[(angles[i] + offset) & (Steps - 1)]);
        }
        return m_image;
    }
    for (const Run &run : m_runs) {
        if (!changes[run.wedge])
            continue; // shows the still layers, as it did
        for (quint32 i = run.from; i < run.from + run.length; ++i) {
            const QRgb light = m_colours[(angles[i] + offset) & (Steps - 1)];
            const quint32 cover = shape[i];
            // A clear step in a drawn wedge must still be written, to wipe the light shown there
            // last time.
            if (light == 0 || cover == 0) {
                pixels[i] = still[i];
                continue;
            }
            const QRgb shown = cover == 255 ? light : scaled(light, cover);
            pixels[i] = laidOver(above[i], laidOver(shown, below[i]));
        }
    }
    return m_image;
}

} // namespace t3orb::ui
