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
            m_angles[i++] = static_cast<quint16>(static_cast<int>(turn * Steps) % Steps);
        }
    }
    m_runs.clear(); // made with the layers
    m_shownOffset = -1;
}

void ConicLight::setStops(const QGradientStops &stops) {
    for (int i = 0; i < Steps; ++i)
        m_colours[i] = qPremultiply(gradientAt(stops, (i + 0.5) / Steps).rgba());
    m_shownOffset = -1;
}

int ConicLight::offsetAt(double startAngle) {
    // A pixel at angle a shows the gradient at (a − start) of a turn.
    double start = std::fmod(startAngle / 360, 1.0);
    if (start < 0)
        start += 1;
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
                m_runs.push_back({pixel, 1, wedge});
                inRun = true;
            }
        }
    }
    m_shownOffset = -1;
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
    const auto litAt = [this](int shift, int wedge) {
        for (int angle = wedge * WedgeSteps; angle < (wedge + 1) * WedgeSteps; ++angle) {
            if (m_colours[(angle + shift) & (Steps - 1)] != 0)
                return true;
        }
        return false;
    };
    std::array<bool, Wedges> changes{};
    for (int wedge = 0; wedge < Wedges; ++wedge)
        changes[wedge] = m_shownOffset < 0 || litAt(offset, wedge) || litAt(m_shownOffset, wedge);
    for (const Run &run : m_runs) {
        if (!changes[run.wedge])
            continue; // shows the still layers, as it did
        for (quint32 i = run.from; i < run.from + run.length; ++i) {
            const QRgb light = m_colours[(angles[i] + offset) & (Steps - 1)];
            const quint32 cover = shape[i];
            if (light == 0 || cover == 0) {
                pixels[i] = still[i];
                continue;
            }
            const QRgb shown = cover == 255 ? light : scaled(light, cover);
            pixels[i] = laidOver(above[i], laidOver(shown, below[i]));
        }
    }
    m_shownOffset = offset;
    return m_image;
}

} // namespace t3orb::ui
