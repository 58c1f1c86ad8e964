#include "backgrounds/ui/BandedPictures.h"
#include "backgrounds/BackgroundRandom.h"
#include "backgrounds/ui/SoftRaster.h"
#include "backgrounds/ui/Sprites.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::ui;

// Glows laid into the light band by band, as each band of the light is copied, give the very
// pixels of laying the whole light and then every glow in turn: for a light that moves (drawn
// at once) and one that stays (copied in bands), with glows that overlap, that reach across bands
// (taller than a band, as at twice the pixels), and that lie partly outside the image.
TEST(BandedPictures, BandByBandLooksAsLayingThemInTurn) {
    const QSize size(61, 75);
    const auto colourAt = [](double t) { return QColor::fromRgbF(0.2 * t, 0.1, 0.6 - 0.4 * t); };
    for (const int side : {10, 20, 37}) {
        const QImage glow = radialSprite({{0.0, QColor(255, 255, 230)},
                                          {0.25, QColor(120, 160, 255, 220)},
                                          {1.0, QColor(40, 60, 255, 0)}},
                                         side);
        home::SeededRandom random(side);
        RadialBackdrop banded;
        RadialBackdrop whole;
        banded.prepare(size, 40);
        whole.prepare(size, 40);
        const QPointF centres[] = {{30, 30}, {31, 33}, {31, 33}, {31, 33}, {5, 70}, {5, 70}};
        for (const QPointF centre : centres) {
            BandedPictures glows;
            glows.start(glow, RadialBackdrop::BandRows, size.height());
            for (int i = 0; i < 60; ++i) {
                glows.add(QPoint(static_cast<int>(random.between(-side, size.width())),
                                 static_cast<int>(random.between(-side, size.height()))),
                          random.between(0, 1));
            }
            glows.add(QPoint(20, 14), 0.9); // two on the same rows, one over the other
            glows.add(QPoint(22, 15), 0.7);

            QImage got(size, QImage::Format_ARGB32_Premultiplied);
            got.fill(Qt::red); // what the last frame left
            banded.fill(got, centre, RadialBackdrop::coloursOf(colourAt),
                        [&](RowSpan rows) { glows.draw(got, rows); });

            QImage expected(size, QImage::Format_ARGB32_Premultiplied);
            whole.fill(expected, centre, RadialBackdrop::coloursOf(colourAt));
            glows.draw(expected);

            EXPECT_EQ(got, expected)
                << "glows of " << side << " at " << centre.x() << "," << centre.y();
        }
    }
}
