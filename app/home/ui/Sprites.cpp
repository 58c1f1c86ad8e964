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

namespace {

// A hue in degrees, any number of turns either way, within one turn.
double hueWithinTurn(double hue) {
    const double h = std::fmod(hue, 360.0);
    return h < 0 ? h + 360 : h;
}

} // namespace

QColor hsla(double hue, double saturation, double lightness, double alpha) {
    return QColor::fromHslF(static_cast<float>(hueWithinTurn(hue) / 360.0),
                            static_cast<float>(std::clamp(saturation, 0.0, 1.0)),
                            static_cast<float>(std::clamp(lightness, 0.0, 1.0)),
                            static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

QRgb hslaRgba(double hue, double saturation, double lightness, double alpha) {
    const double h = hueWithinTurn(hue);
    const double l = std::clamp(lightness, 0.0, 1.0);
    const double a = std::clamp(saturation, 0.0, 1.0) * std::min(l, 1 - l);
    // Each channel is the lightness moved by the saturation along a trapezoid over the hue
    // circle, the three channels a third of a turn apart.
    const auto channel = [&](double offset) {
        const double k = std::fmod(offset + h / 30, 12.0);
        const double v = l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return qRgba(channel(0), channel(8), channel(4),
                 static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
}

} // namespace t3orb::ui
