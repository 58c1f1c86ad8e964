#include "home/ui/ConicLight.h"

#include <QConicalGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace t3orb::ui;

// The card's turning light looks as the painter's conic gradient does, at any angle of the turn
// (the pixels right at the centre, where the angle is anyone's guess, aside).
TEST(ConicLight, LooksLikeThePaintersConicGradient) {
    const QSize size(61, 40);
    const QPointF centre(30.5, 20);
    const QColor shimmer(225, 190, 231);
    QColor clear = shimmer;
    clear.setAlpha(0);
    const QGradientStops stops{{0.0, clear}, {0.15, shimmer}, {0.30, clear}, {1.0, clear}};
    ConicLight light;
    light.prepare(size, 1.0, centre);
    light.setStops(stops);
    for (const double start : {0.0, -90.0, -200.5, -359.0, 45.0}) {
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        QConicalGradient gradient(centre, start);
        gradient.setStops(stops);
        painter.fillRect(expected.rect(), gradient);
        painter.end();
        const QImage &got = light.draw(start);
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) < 4)
                    continue;
                const QRgb a = got.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                worst =
                    std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                              std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, 6) << start;
    }
}
