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
    if (hue >= 0 && hue < 360)
        return hue;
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
    // Thousands of calls a frame: with the hue within a turn k stays below 20, and the levels
    // rounded are never negative, so a subtraction and a truncation do.
    const auto level = [](double v) { // no number counts as none
        // Never negative here, where adding a half and truncating rounds correctly.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        return static_cast<int>((v > 0 ? std::min(v, 1.0) : 0.0) * 255 + 0.5);
    };
    const auto channel = [&](double offset) {
        double k = offset + h / 30;
        if (k >= 12)
            k -= 12;
        return level(l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})));
    };
    return qRgba(channel(0), channel(8), channel(4), level(alpha));
}

} // namespace t3orb::ui
