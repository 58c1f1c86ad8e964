#include "backgrounds/ui/ShapeBatch.h"
#include "backgrounds/BackgroundRandom.h"
#include "backgrounds/ui/FireworksPainter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace t3orb::ui;

// Drawn band by band, a frame of overlapping translucent shapes is the very frame drawn shape by
// shape over the whole image: every pixel sees the shapes in the same order, after its fade.
TEST(ShapeBatch, DrawsWhatTheShapesDrawnInOrderDraw) {
    QImage start(101, 70, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < start.height(); ++y)
        for (int x = 0; x < start.width(); ++x)
            start.setPixel(x, y, qRgb(byte(random), byte(random), byte(random)));

    std::uniform_real_distribution<double> across(-10, 111), down(-10, 80), step(-20, 20);
    ShapeBatch batch;
    batch.clear(start.size());
    QImage direct = start.copy();
    fadeQuarterToBlack(direct);
    for (int i = 0; i < 300; ++i) {
        const QPointF from(across(random), down(random));
        const QRgb colour = qRgba(byte(random), byte(random), byte(random), byte(random));
        if (i % 5 == 0) {
            batch.addGlow(from, 6, colour);
            blendGlow(direct, from, 6, colour);
        } else {
            const QPointF to = from + QPointF(step(random), step(random));
            const SegmentEnd end = i % 2 ? SegmentEnd::Flat : SegmentEnd::Round;
            batch.addSegment(from, to, 1.4, colour, end);
            blendSegment(direct, from, to, 1.4, colour, {}, end);
        }
    }
    // Far away or no number at all: nothing to draw, and no band made for it.
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    batch.addSegment({5, 1e12}, {6, 1e12}, 1, 0xffffffff);
    batch.addGlow({nowhere, nowhere}, 8, 0xffffffff);

    QImage banded = start.copy();
    batch.draw(banded, [](const Pixels &image, RowSpan rows) { fadeQuarterToBlack(image, rows); });
    EXPECT_EQ(banded, direct);
}

namespace {

// Never below 0.99: the fireworks launch nothing by themselves.
class QuietSky final : public t3orb::home::BackgroundRandom {
public:
    double next() override { return 0.99; }
};

bool allBlack(const QImage &image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xff000000)
                return false;
    return true;
}

} // namespace

// The fireworks fade only the parts of the sky that are not black yet; whatever was drawn, once
// the sky is quiet every last trace still goes.
TEST(FireworksPainter, EveryTrailFadesToBlackOnceTheSkyIsQuiet) {
    FireworksPainter painter(std::make_unique<QuietSky>());
    painter.resize({300, 200}, 1.0, 0);
    painter.pointerPressed({150, 60}, 0);
    qint64 now = 0;
    bool drew = false;
    for (int frame = 0;
         frame < 400 && painter.show()->rockets().size() + painter.show()->sparks().size() > 0;
         ++frame) {
        painter.frame(now += 16);
        drew = drew || !allBlack(painter.canvas());
    }
    ASSERT_TRUE(drew);
    ASSERT_TRUE(painter.show()->sparks().isEmpty());
    for (int frame = 0; frame < 20; ++frame)
        painter.frame(now += 16);
    EXPECT_TRUE(allBlack(painter.canvas()));
}
