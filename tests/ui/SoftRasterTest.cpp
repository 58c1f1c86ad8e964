#include "home/ui/SoftRaster.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace t3orb::ui;

// The fireworks' trails fade as a fill of black at 0.25 would, and their faintest remains reach
// black instead of glowing one step above it for ever.
TEST(SoftRaster, FadingToBlackScalesEveryColourAndEndsAtBlack) {
    QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, 0xff808080);
    image.setPixel(1, 0, 0xffff4001);
    image.setPixel(2, 0, 0xff000000);
    fadeQuarterToBlack(image);
    EXPECT_EQ(image.pixel(0, 0), 0xff606060u);
    EXPECT_EQ(image.pixel(1, 0), 0xffbf3000u);
    EXPECT_EQ(image.pixel(2, 0), 0xff000000u);
    for (int frame = 0; frame < 20; ++frame)
        fadeQuarterToBlack(image);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(image.pixel(x, 0), 0xff000000u) << x;
}
