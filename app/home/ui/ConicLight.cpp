#include "ConicLight.h"

#include "backgrounds/ui/SoftRaster.h"

#include <cmath>
#include <numbers>

namespace t3orb::ui {

namespace {

// A premultiplied pixel scaled by `a`/255, rounded as QPainter rounds.
inline QRgb scaled(QRgb pixel, quint32 a) {
    quint32 redBlue = (pixel & 0xff00ff) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 alphaGreen = ((pixel >> 8) & 0xff00ff) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// Premultiplied `top` over `bottom`.
inline QRgb laidOver(QRgb top, QRgb bottom) {
    return top + scaled(bottom, 255 - qAlpha(top));
}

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
            m_angles[i++] = static_cast<quint16>(static_cast<int>(turn * Steps) % Steps);
        }
    }
}

void ConicLight::setStops(const QGradientStops &stops) {
    for (int i = 0; i < Steps; ++i)
        m_colours[i] = qPremultiply(gradientAt(stops, (i + 0.5) / Steps).rgba());
}

int ConicLight::offsetAt(double startAngle) {
    // A pixel at angle a shows the gradient at (a − start) of a turn.
    double start = std::fmod(startAngle / 360, 1.0);
    if (start < 0)
        start += 1;
    return Steps - static_cast<int>(start * Steps) % Steps;
}

const QImage &ConicLight::draw(double startAngle) {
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
    m_under = under.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_shape = shape.convertToFormat(QImage::Format_Alpha8);
    m_over = over.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(m_under.size() == size && m_shape.size() == size && m_over.size() == size);
    m_still = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_still.setDevicePixelRatio(m_image.devicePixelRatio());
    for (int y = 0; y < size.height(); ++y) {
        const auto *below = reinterpret_cast<const QRgb *>(m_under.constScanLine(y));
        const auto *above = reinterpret_cast<const QRgb *>(m_over.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(m_still.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = laidOver(above[x], below[x]);
    }
}

const QImage &ConicLight::drawBetween(double startAngle) {
    if (m_still.size() != m_image.size())
        return draw(startAngle); // no layers (yet)
    const int offset = offsetAt(startAngle);
    const int width = m_image.width();
    const quint16 *angles = m_angles.data();
    for (int y = 0; y < m_image.height(); ++y, angles += width) {
        const auto *still = reinterpret_cast<const QRgb *>(m_still.constScanLine(y));
        const auto *below = reinterpret_cast<const QRgb *>(m_under.constScanLine(y));
        const auto *above = reinterpret_cast<const QRgb *>(m_over.constScanLine(y));
        const uchar *shape = m_shape.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb light = m_colours[(angles[x] + offset) & (Steps - 1)];
            const quint32 cover = shape[x];
            if (light == 0 || cover == 0) {
                line[x] = still[x];
                continue;
            }
            if (cover != 255)
                light = scaled(light, cover);
            line[x] = laidOver(above[x], laidOver(light, below[x]));
        }
    }
    return m_image;
}

} // namespace t3orb::ui
