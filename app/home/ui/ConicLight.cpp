#include "ConicLight.h"

#include "backgrounds/ui/SoftRaster.h"

#include <cmath>
#include <numbers>

namespace t3orb::ui {

void ConicLight::prepare(QSize deviceSize, qreal pixelRatio, QPointF centre) {
    m_image = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(pixelRatio);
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

const QImage &ConicLight::draw(double startAngle) {
    // A pixel at angle a shows the gradient at (a − start) of a turn.
    double start = std::fmod(startAngle / 360, 1.0);
    if (start < 0)
        start += 1;
    const int offset = Steps - static_cast<int>(start * Steps) % Steps;
    const int width = m_image.width();
    const quint16 *angles = m_angles.data();
    for (int y = 0; y < m_image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = m_colours[(*angles++ + offset) & (Steps - 1)];
    }
    return m_image;
}

} // namespace t3orb::ui
