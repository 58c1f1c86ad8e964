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

} // namespace t3orb::ui
