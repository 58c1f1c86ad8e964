#include "home/ui/ConicLight.h"

#include <QConicalGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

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

// Between still layers the light looks as painting the layers and the light one over the other
// does: the light only within its shape, under what lies over it; turn after turn, as each
// frame draws only where the light is or was.
// One colour fading in and out (the card's shimmer) and a light of two colours.
class ConicLightBetweenLayers : public testing::TestWithParam<QGradientStops> {};

TEST_P(ConicLightBetweenLayers, LooksAsPaintingThemInTurn) {
    const QSize size(48, 36);
    const QGradientStops stops = GetParam();
    ConicLight light;
    light.prepare(size, 1.0, QPointF(24, 18));
    light.setStops(stops);

    const auto layer = [&](QImage::Format format, const std::function<void(QPainter &)> &draw) {
        QImage image(size, format);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        draw(painter);
        return image;
    };
    const QRectF card(2, 2, 44, 30);
    const auto under = [&](QPainter &p) {
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawRoundedRect(card.translated(0, 3), 8, 8);
    };
    const auto shape = [&](QPainter &p) {
        p.setBrush(Qt::black);
        p.drawRoundedRect(card, 8, 8);
    };
    const auto over = [&](QPainter &p) {
        p.setBrush(QColor(20, 30, 80, 230));
        p.drawRoundedRect(card.adjusted(4, 4, -4, -4), 4, 4);
        p.setBrush(QColor(200, 200, 200)); // an opaque picture, which no light passes
        p.drawRect(QRectF(14, 10, 20, 14));
    };
    light.setLayers(layer(QImage::Format_ARGB32_Premultiplied, under),
                    layer(QImage::Format_Alpha8, shape),
                    layer(QImage::Format_ARGB32_Premultiplied, over));
    for (const double start : {0.0, -1.5, -3.0, -90.0, -200.5, -201.0, -359.0, -0.5}) {
        ConicLight alone;
        alone.prepare(size, 1.0, QPointF(24, 18));
        alone.setStops(stops);
        const QImage expected = layer(QImage::Format_ARGB32_Premultiplied, [&](QPainter &p) {
            under(p);
            p.setBrush(QBrush(alone.draw(start)));
            p.drawRoundedRect(card, 8, 8);
            over(p);
        });
        if (start == -90.0)
            light.draw(5.0); // the light alone in between leaves nothing in the next picture
        const QImage &got = light.drawBetween(start);
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = got.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                worst =
                    std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                              std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, 2) << start;
    }
}

namespace {
QGradientStops fading(const QColor &colour) {
    QColor clear = colour;
    clear.setAlpha(0);
    return {{0.0, clear}, {0.15, colour}, {0.30, clear}, {1.0, clear}};
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Stops, ConicLightBetweenLayers,
                         testing::Values(fading(QColor(240, 200, 120)),
                                         QGradientStops{{0.0, QColor(240, 200, 120, 0)},
                                                        {0.2, QColor(90, 200, 250, 200)},
                                                        {0.4, QColor(250, 60, 90, 0)},
                                                        {1.0, QColor(250, 60, 90, 0)}}),
                         [](const testing::TestParamInfo<QGradientStops> &info) {
                             return info.index == 0 ? "OneColour" : "TwoColours";
                         });
