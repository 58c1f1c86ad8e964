#include "backgrounds/ui/SoftRaster.h"
#include "backgrounds/ui/Sprites.h"

#include "support/ImageDifference.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

using namespace t3orb::ui;

// The fireworks' trails fade as a fill of black at 0.25 would, and their faintest remains reach
// black instead of glowing one step above it for ever.
TEST(SoftRaster, FadingToBlackScalesEveryColourAndEndsAtBlack) {
    // Wider than one group of pixels done together, so both ways through a row are checked.
    const QRgb colours[] = {0xff808080, 0xffff4001, 0xff000000, 0xff030201,
                            0xff04fffe, 0xff7f0005, 0xffc0c0c0};
    QImage image(std::size(colours), 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[x]);
    const auto threeQuarters = [](QRgb c) {
        return qRgba(qRed(c) * 3 / 4, qGreen(c) * 3 / 4, qBlue(c) * 3 / 4, 255);
    };
    fadeQuarterToBlack(image, {0, 0}); // the first row only
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(image.pixel(x, 0), threeQuarters(colours[x])) << x;
        EXPECT_EQ(image.pixel(x, 1), colours[x]) << x;
    }
    EXPECT_EQ(image.pixel(0, 0), 0xff606060u);
    EXPECT_EQ(image.pixel(1, 0), 0xffbf3000u);
    for (int frame = 0; frame < 20; ++frame)
        fadeQuarterToBlack(image);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixel(x, y), 0xff000000u) << x << "," << y;
}

namespace {

// What a segment should cover, pixel by pixel over the whole image, the slow and obvious way.
constexpr QRgb Background = 0xff405060;

QImage referenceSegment(QSize size, QPointF from, QPointF to, double halfWidth, QRgb colour,
                        SegmentEnd end) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    const QPointF d = to - from;
    const double lengthSquared = QPointF::dotProduct(d, d);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPointF p = QPointF(x + 0.5, y + 0.5) - from;
            double t = lengthSquared > 0 ? QPointF::dotProduct(p, d) / lengthSquared : 0;
            double cover = 0;
            if (end == SegmentEnd::Round) {
                if (t < 0)
                    continue;
                const QPointF e = p - std::min(t, 1.0) * d;
                cover = std::clamp(halfWidth + 0.5 - std::hypot(e.x(), e.y()), 0.0, 1.0);
            } else if (lengthSquared > 0) {
                // Inside all four edges of the rectangle, each blurred over a pixel.
                const double length = std::sqrt(lengthSquared);
                const double along = t * length;
                const double across = std::abs(p.x() * d.y() - p.y() * d.x()) / length;
                cover = std::clamp(
                    std::min({halfWidth + 0.5 - across, along + 0.5, length + 0.5 - along}), 0.0,
                    1.0);
            }
            // Source-over: the background moves towards the colour by its alpha times the
            // coverage.
            const double k = cover * qAlpha(colour) / 255;
            const auto mix = [k](int under, int over) {
                return static_cast<int>(std::lround(under + k * (over - under)));
            };
            image.setPixel(x, y,
                           qRgb(mix(qRed(Background), qRed(colour)),
                                mix(qGreen(Background), qGreen(colour)),
                                mix(qBlue(Background), qBlue(colour))));
        }
    }
    return image;
}

} // namespace

// The trails visit only the pixels a line can touch; whatever the direction, the pixels they
// light are those the line's plain definition lights: a flat start at `from` and a round end at
// `to`, or two square ends, and half a pixel of antialiasing.
TEST(SoftRaster, SegmentsCoverWhatTheLineCovers) {
    const struct {
        QPointF from, to;
        double halfWidth;
    } lines[] = {
        {{5.3, 5.7}, {30.2, 21.9}, 1.0},   // shallow, down-right
        {{20.5, 3.1}, {17.2, 36.4}, 0.5},  // steep, thin
        {{3.0, 10.5}, {36.0, 10.5}, 1.8},  // horizontal, on a row's centre line
        {{12.5, 2.0}, {12.5, 30.0}, 1.2},  // vertical
        {{30.0, 30.0}, {8.0, 9.0}, 2.5},   // up-left, wide
        {{-6.0, 4.0}, {25.0, -3.0}, 1.5},  // starting and ending outside the image
        {{18.2, 18.6}, {18.2, 18.6}, 1.5}, // no length: a dot, or nothing when square
        {{10.0, 20.0}, {10.3, 20.2}, 1.0}, // shorter than a pixel
        {{25.0, 2.0}, {21.0, 37.0}, 1.9},  // steep and wide: five pixels a row
        {{39.5, 5.0}, {39.7, 30.0}, 1.6},  // steep, along the right edge
        {{1.2, 33.0}, {0.4, 6.0}, 1.1},    // steep, along the left edge
    };
    for (const SegmentEnd end : {SegmentEnd::Round, SegmentEnd::Flat})
        for (const auto &c : lines) {
            QImage image(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
            image.fill(Background);
            const QColor colour(230, 120, 20, 170);
            blendSegment(image, c.from, c.to, c.halfWidth, colour.rgba(), {}, end);
            const QImage expected =
                referenceSegment(image.size(), c.from, c.to, c.halfWidth, colour.rgba(), end);
            const int worst = largestDifference(image, expected);
            EXPECT_LE(worst, 2) << c.from.x() << "," << c.from.y() << " → " << c.to.x() << ","
                                << c.to.y() << (end == SegmentEnd::Flat ? " square" : " round");
        }
}

// A trail is drawn as few segments as stand for it within a tolerance; a bend, a turn back or
// a point that is no number ends a run.
TEST(SoftRaster, StraightRunsEndWhereATrailBends) {
    const struct {
        std::vector<QPointF> points;
        int from;
        int end;
    } cases[] = {
        {{{0, 0}, {5, 1}, {10, 2}, {15, 3}, {20, 4}}, 0, 4},     // straight
        {{{0, 0}, {5, 0.4}, {10, 0}, {15, 0.4}, {20, 0}}, 0, 4}, // within half a pixel
        {{{0, 0}, {5, 0}, {10, 0}, {12, 3}, {14, 6}}, 0, 2},     // bends at the third point
        {{{0, 0}, {5, 0}, {10, 0}, {12, 3}, {14, 6}}, 2, 4},     // then straight again
        {{{0, 0}, {10, 0}, {5, 0}}, 0, 1},                       // turns back on itself
        {{{0, 0}, {3, 0}, {0, 0}}, 0, 1},                        // returns to its start
        {{{0, 0}, {qQNaN(), 0}, {10, 0}}, 0, 1},                 // no number
        {{{0, 0}, {1, 1}}, 0, 1},                                // one segment
    };
    for (const auto &c : cases)
        EXPECT_EQ(straightRunEnd(c.points.data(), c.from, static_cast<int>(c.points.size()), 0.5),
                  c.end)
            << "from " << c.from << " of " << c.points.size();
}

// The light of the jellyfish moves with the pointer and the sea's stays put: either way each
// frame starts from the whole gradient, whatever was drawn over the last one.
TEST(SoftRaster, RadialBackdropRedrawsTheLightWhetherItMovesOrStays) {
    const QSize size(37, 23);
    const auto colourAt = [](double t) { return QColor::fromRgbF(t, 0.5, 1 - t); };
    // Each pixel in the colour of its distance from the centre's pixel, in 256 steps to the rim.
    const auto expected = [&](QPointF centre) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        const QPoint at = centre.toPoint();
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const double step =
                    std::min(255.0, std::round(std::hypot(x - at.x(), y - at.y()) / 20 * 255));
                image.setPixel(x, y, qPremultiply(colourAt(step / 255).rgba()));
            }
        }
        return image;
    };
    RadialBackdrop backdrop;
    backdrop.prepare(size, 20);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QPointF centres[] = {{3, 4}, {10, 12}, {10, 12}, {10, 12}, {30, 2}, {30, 2}, {18, 22}};
    for (const QPointF centre : centres) {
        backdrop.fill(image, centre, colourAt);
        EXPECT_EQ(image, expected(centre)) << centre.x() << "," << centre.y();
        image.fill(Qt::red); // what a frame draws over it
    }
}

// The fireworks' quick colours are the colours the rest of the program gets from hsla().
TEST(SoftRaster, QuickHslColoursAreTheUsualOnes) {
    int worst = 0;
    for (double hue = -30; hue <= 390; hue += 7.5) {
        for (double saturation : {0.0, 0.4, 1.0}) {
            for (double lightness = 0; lightness <= 1.0; lightness += 0.05) {
                for (double alpha : {0.0, 0.3, 1.0}) {
                    const QRgb quick = hslaRgba(hue, saturation, lightness, alpha);
                    const QRgb usual = hsla(hue, saturation, lightness, alpha).rgba();
                    worst = std::max({worst, std::abs(qRed(quick) - qRed(usual)),
                                      std::abs(qGreen(quick) - qGreen(usual)),
                                      std::abs(qBlue(quick) - qBlue(usual)),
                                      std::abs(qAlpha(quick) - qAlpha(usual))});
                }
            }
        }
    }
    EXPECT_LE(worst, 1);
}

// A star's spot looks as a disc filled with a radial gradient from its colour to clear does,
// wherever it lies: between pixels, at an edge of the image or partly outside it, tiny or wide.
TEST(SoftRaster, SpotsLookAsARadialGradientDisc) {
    const struct {
        QPointF centre;
        double radius;
    } spots[] = {
        {{20.0, 20.0}, 5.0}, {{13.3, 17.8}, 3.4}, {{2.0, 30.5}, 6.0},
        {{38.6, 1.2}, 4.5},  {{20.5, 20.5}, 1.0}, {{-2.0, 10.0}, 5.0},
    };
    for (const auto &s : spots) {
        QImage image(QSize(41, 37), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0, 4, 40));
        QImage expected = image.copy();
        const QColor colour = QColor::fromRgb(hslaRgba(200, 1.0, 0.9, 0.7));
        blendSpot(image, s.centre, s.radius, colour.rgba());

        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient gradient(s.centre, s.radius);
        QColor clear = colour;
        clear.setAlpha(0);
        gradient.setColorAt(0, colour);
        gradient.setColorAt(1, clear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(s.centre, s.radius, s.radius);
        painter.end();

        const int worst = largestDifference(image, expected);
        // A few steps apart at most: the spot's weights come in 128ths, and the painter's
        // gradient from a table.
        EXPECT_LE(worst, 6) << s.centre.x() << "," << s.centre.y() << " r " << s.radius;
    }
}

// A picture laid down at an opacity looks as QPainter draws it on whole pixels: wherever it
// lies, partly outside the image included, at any opacity.
TEST(SoftRaster, PicturesLookAsThePainterDrawsThem) {
    const QImage glow = radialSprite({{0.0, QColor(255, 240, 200)},
                                      {0.3, QColor(120, 160, 255, 200)},
                                      {1.0, QColor(40, 60, 255, 0)}},
                                     11);
    const struct {
        QPoint at;
        double opacity;
    } cases[] = {
        {{5, 6}, 1.0},    {{14, 3}, 0.5},  {{-4, 9}, 0.8},  {{30, -5}, 0.3},
        {{27, 22}, 0.02}, {{0, 0}, 0.999}, {{20, 12}, 0.0},
    };
    for (const auto &c : cases) {
        QImage image(QSize(35, 29), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 20, 90));
        QImage expected = image.copy();
        blendPicture(image, glow, c.at, c.opacity);
        QPainter painter(&expected);
        painter.setOpacity(c.opacity);
        painter.drawImage(c.at, glow);
        painter.end();
        const int worst = largestDifference(image, expected);
        // The painter rounds the opacity to 256ths first, so the two can be a step or two apart.
        EXPECT_LE(worst, 2) << c.at.x() << "," << c.at.y() << " at " << c.opacity;
    }
}
