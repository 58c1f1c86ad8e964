#pragma once

#include <QGradientStops>
#include <QImage>

namespace t3orb::ui {

// A disc filled with a radial gradient from its centre to its rim, `diameter` device pixels
// across. Many small glowing things of one look are drawn by scaling one such picture, which
// costs far less than filling a gradient for each.
QImage radialSprite(const QGradientStops &stops, int diameter);

// A colour from hue in degrees, saturation, lightness and opacity in 0–1, as style sheets write
// hsl() and hsla().
QColor hsla(double hue, double saturation, double lightness, double alpha = 1);
// The same colour as hsla(...).rgba(), worked out directly: the fireworks ask for thousands a
// frame.
QRgb hslaRgba(double hue, double saturation, double lightness, double alpha = 1);

} // namespace t3orb::ui
