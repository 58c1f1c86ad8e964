#include "backgrounds/ui/BackgroundCanvas.h"
#include "backgrounds/BackgroundRandom.h"
#include "backgrounds/ui/JellyfishPainter.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::ui;

// A background whose frames cover every pixel is drawn straight into the window's own picture,
// not into its canvas first: the window shows the very frame the canvas would hold. A paint of
// only part of it (a button over it changing) draws the same frame into the canvas and shows
// that part of it.
TEST(BackgroundCanvas, AFrameThatCoversEveryPixelIsDrawnStraightIntoTheWindow) {
    qint64 now = 1000;
    QWidget window;
    window.resize(320, 240);
    auto *canvas = new BackgroundCanvas(
        std::make_unique<JellyfishPainter>(std::make_unique<home::SeededRandom>(3)),
        [&now] { return now; }, &window);
    canvas->setGeometry(7, 5, 300, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The same animation, drawn into a canvas of its own frame after frame.
    JellyfishPainter twin(std::make_unique<home::SeededRandom>(3));
    twin.resize(QSize(300, 220), 1.0, now);
    twin.frame(now);
    const QImage first = canvas->painter().canvas().copy();
    ASSERT_EQ(first, twin.canvas());
    const auto shown = [&] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .copy(7, 5, 300, 220)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };

    for (int i = 0; i < 5; ++i) {
        now += 16;
        canvas->stepFrame(now);
        twin.frame(now);
        canvas->repaint();
    }
    EXPECT_EQ(shown(), twin.canvas());
    EXPECT_EQ(canvas->painter().canvas(), first) << "the frame went through the canvas";

    canvas->repaint(QRect(40, 30, 60, 50));
    EXPECT_EQ(shown(), twin.canvas());
    EXPECT_EQ(canvas->painter().canvas(), twin.canvas());
}
