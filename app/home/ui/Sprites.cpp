#include "Sprites.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace t3orb::ui {

QImage radialSprite(const QGradientStops &stops, int diameter) {
    QImage sprite(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = diameter / 2.0;
    QRadialGradient gradient(QPointF(radius, radius), radius);
    gradient.setStops(stops);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(radius, radius), radius, radius);
    return sprite;
}

QColor hsla(double hue, double saturation, double lightness, double alpha) {
    double h = std::fmod(hue, 360.0);
    if (h < 0)
        h += 360;
    return QColor::fromHslF(static_cast<float>(h / 360.0),
                            static_cast<float>(std::clamp(saturation, 0.0, 1.0)),
                            static_cast<float>(std::clamp(lightness, 0.0, 1.0)),
                            static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QRgb hslaRgba(double hue, double saturation, double lightness, double alpha) {
    double h = std::fmod(hue, 360.0);
    if (h < 0)
        h += 360;
    const double s = std::clamp(saturation, 0.0, 1.0);
    const double l = std::clamp(lightness, 0.0, 1.0);
    // The chroma, spread over the six sectors of the hue circle.
    const double chroma = (1 - std::abs(2 * l - 1)) * s;
    const double sector = h / 60;
    const double second = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
    case 0:
        r = chroma, g = second;
        break;
    case 1:
        r = second, g = chroma;
        break;
    case 2:
        g = chroma, b = second;
        break;
    case 3:
        g = second, b = chroma;
        break;
    case 4:
        r = second, b = chroma;
        break;
    default:
        r = chroma, b = second;
        break;
    }
    const double m = l - chroma / 2;
    const auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return qRgba(byte(r + m), byte(g + m), byte(b + m), byte(alpha));
}

} // namespace t3orb::ui
