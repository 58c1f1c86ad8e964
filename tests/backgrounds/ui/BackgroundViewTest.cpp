#include "backgrounds/ui/BackgroundView.h"
#include "backgrounds/HomeBackgrounds.h"
#include "backgrounds/ParticleDrawing.h"
#include "backgrounds/ui/BackgroundCanvas.h"
#include "backgrounds/ui/FireworksPainter.h"
#include "backgrounds/ui/FrameLoop.h"
#include "backgrounds/ui/ParticleGlView.h"
#include "home/ui/DeviceCard.h"
#include "support/EventLoop.h"
#include "support/TestLogging.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::ui;

namespace {

// A window with a stand-in home screen: the background view behind a button.
struct Home {
    QWidget window;
    QWidget *screen = new QWidget(&window);
    BackgroundView *view = new BackgroundView(screen);
    QPushButton *button = new QPushButton(QStringLiteral("Add"), screen);

    Home() {
        window.resize(900, 600);
        screen->setGeometry(0, 0, 900, 600);
        view->setGeometry(0, 0, 900, 600);
        view->lower();
        button->setGeometry(400, 50, 100, 40);
        view->setBackground(QStringLiteral("fireworks"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QList<FrameLoop *> runningLoops() const {
        QList<FrameLoop *> running;
        for (FrameLoop *loop : view->findChildren<FrameLoop *>()) {
            if (loop->isRunning())
                running.append(loop);
        }
        return running;
    }
    FireworksPainter &fireworks() {
        auto *canvas = qobject_cast<BackgroundCanvas *>(view->animationWidget());
        return dynamic_cast<FireworksPainter &>(canvas->painter());
    }
};

TEST(BackgroundView, ASwitchLeavesOnlyTheNewAnimationAndItsOneFrameLoop) {
    Home home;
    for (const home::Background &background : home::backgrounds()) {
        QPointer<QWidget> old = home.view->animationWidget();
        home.view->setBackground(background.name);
        if (background.name != QLatin1String("fireworks")) {
            EXPECT_TRUE(old.isNull()) << qPrintable(background.name);
        }
        EXPECT_EQ(home.view->findChildren<QWidget *>().size(), 1) << qPrintable(background.name);
        const QList<FrameLoop *> loops = home.view->findChildren<FrameLoop *>();
        ASSERT_EQ(loops.size(), 1) << qPrintable(background.name);
        EXPECT_TRUE(loops.first()->isRunning());
        // The frame loop, owned by the animation, is the only one that ticks.
        EXPECT_EQ(loops.first()->parent(), home.view->animationWidget());
        EXPECT_EQ(FrameLoop::runningLoops(), 1);
    }
    QPointer<QWidget> last = home.view->animationWidget();
    home.view->setBackground(QStringLiteral("snow")); // already shown: kept as it is
    EXPECT_EQ(home.view->animationWidget(), last.data());
    home.view->setBackground(QStringLiteral("aurora"));
    EXPECT_EQ(home.view->background(), QStringLiteral("starry"));
}

// The offscreen platform, where the suite runs by default, has no OpenGL.
TEST(BackgroundView, ParticleWithoutOpenGlSaysSoAndDrawsInSoftware) {
    if (ParticleGlView::openGlAvailable())
        GTEST_SKIP() << "this platform has OpenGL";
    test::CapturedLog log("t3orb.backgrounds");
    Home home;
    home.view->setBackground(QStringLiteral("particle"));
    EXPECT_TRUE(log.contains(QStringLiteral("WebGL not supported")));
    EXPECT_TRUE(home.view->particleInSoftware());
    auto *canvas = qobject_cast<BackgroundCanvas *>(home.view->animationWidget());
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->isRunning());
    // Points of light on the lower half once a frame is drawn, black above the horizon.
    QImage shown;
    auto lit = [&] {
        shown = canvas->grab().toImage();
        int count = 0;
        for (int x = 0; x < shown.width(); x += 3)
            count += shown.pixelColor(x, shown.height() * 3 / 4).value() > 20;
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lit() > 0; }));
    EXPECT_EQ(shown.pixelColor(450, 20), QColor(Qt::black));
}

// Needs a platform with OpenGL: run the suite under Xvfb (QT_QPA_PLATFORM=xcb).
TEST(BackgroundView, ParticleOnOpenGlDrawsTheFieldAndGoesAwayWithItsContext) {
    if (!ParticleGlView::openGlAvailable())
        GTEST_SKIP() << "no OpenGL on this platform";
    Home home;
    home.view->setOpenGlOnProcessorAllowed(true); // this machine may have no graphics driver
    home.view->setBackground(QStringLiteral("particle"));
    auto *gl = qobject_cast<ParticleGlView *>(home.view->animationWidget());
    ASSERT_TRUE(gl);
    EXPECT_FALSE(home.view->particleInSoftware());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gl->isValid(); }));
    QImage frame;
    auto lit = [&] {
        frame = gl->grabFramebuffer();
        int count = 0;
        for (int x = 0; x < frame.width(); x += 3)
            count += frame.pixelColor(x, frame.height() * 3 / 4).value() > 20;
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lit() > 10; }));
    EXPECT_EQ(frame.pixelColor(frame.width() / 2, 5).value(), 0);

    QPointer<QOpenGLContext> context = gl->context();
    home.view->setBackground(QStringLiteral("snow"));
    EXPECT_TRUE(context.isNull());
}

// The first OpenGL widget in a window makes its native window anew; the backgrounds shown after
// the particle field still follow the pointer. Needs OpenGL, as above.
TEST(BackgroundView, ThePointerStillReachesTheBackgroundsAfterTheParticleField) {
    if (!ParticleGlView::openGlAvailable())
        GTEST_SKIP() << "no OpenGL on this platform";
    Home home;
    home.view->setOpenGlOnProcessorAllowed(true); // this machine may have no graphics driver
    home.view->setBackground(QStringLiteral("particle"));
    auto *gl = qobject_cast<ParticleGlView *>(home.view->animationWidget());
    ASSERT_TRUE(gl);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gl->isValid(); }));
    home.view->setBackground(QStringLiteral("fireworks"));
    home.view->setFrozen(true);
    const qsizetype launched = home.fireworks().show()->rockets().size();
    QTest::mouseClick(home.window.windowHandle(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_EQ(home.fireworks().show()->rockets().size(), launched + 1);
}

TEST(BackgroundView, NothingRunsWhileHiddenMinimisedOrInTheTray) {
    Home home;
    EXPECT_TRUE(home.view->isRunning());

    home.screen->hide(); // another screen shows
    EXPECT_FALSE(home.view->isRunning());
    EXPECT_TRUE(home.runningLoops().isEmpty());
    EXPECT_EQ(FrameLoop::runningLoops(), 0);
    home.screen->show();
    EXPECT_TRUE(home.view->isRunning());

    home.window.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(home.view->isRunning());
    home.window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(home.view->isRunning());

    home.window.hide(); // to the tray
    EXPECT_FALSE(home.view->isRunning());
    EXPECT_EQ(FrameLoop::runningLoops(), 0);
    // A background chosen meanwhile does not start either.
    home.view->setBackground(QStringLiteral("sea"));
    EXPECT_FALSE(home.view->isRunning());
    home.window.show();
    EXPECT_TRUE(home.view->isRunning());
}

TEST(BackgroundView, AClickOnTheBackgroundLaunchesARocketAndAClickOnAButtonDoesNot) {
    Home home;
    home.view->setFrozen(true); // no random launches between the clicks
    // The frames before that may have launched some.
    const qsizetype launched = home.fireworks().show()->rockets().size();
    QWindow *window = home.window.windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(450, 70)); // the button
    EXPECT_EQ(home.fireworks().show()->rockets().size(), launched);

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(200, 300));
    ASSERT_EQ(home.fireworks().show()->rockets().size(), launched + 1);
    const auto &rocket = home.fireworks().show()->rockets().last();
    EXPECT_EQ(rocket.target, QPointF(200, 300));
    EXPECT_EQ(rocket.position, QPointF(200, 600));
}

// Moved to a screen of another pixel ratio, the window keeps its size: the canvas follows the
// ratio all the same, with the fireworks' cap of 1.5.
TEST(BackgroundView, TheCanvasFollowsANewPixelRatioWithoutAResize) {
    Home home;
    auto *canvas = qobject_cast<BackgroundCanvas *>(home.view->animationWidget());
    ASSERT_NE(canvas, nullptr);
    qreal ratio = 1;
    canvas->setPixelRatioSource([&] { return ratio; });
    canvas->stepFrame(1000);
    EXPECT_EQ(canvas->painter().canvas().devicePixelRatio(), 1.0);
    const QSize size = canvas->painter().canvas().size();

    ratio = 2;
    canvas->stepFrame(1016);
    EXPECT_EQ(canvas->painter().canvas().devicePixelRatio(), 1.5);
    EXPECT_EQ(canvas->painter().canvas().size(), size * 1.5);
}

// Where OpenGL runs on the processor (Mesa's llvmpipe under Xvfb), the software painter draws
// the field, and the log says so with the driver's name. Needs such a platform.
TEST(BackgroundView, ParticleOnOpenGlDrawnByTheProcessorUsesTheSoftwarePainter) {
    const std::optional<QString> renderer = ParticleGlView::openGlRenderer();
    if (!renderer || !home::isSoftwareRenderer(*renderer))
        GTEST_SKIP() << "no OpenGL drawn by the processor on this platform";
    Home home;
    home.view->setBackground(QStringLiteral("particle"));
    EXPECT_TRUE(home.view->particleInSoftware());
    EXPECT_TRUE(qobject_cast<BackgroundCanvas *>(home.view->animationWidget()));
}

// The background and a card's light take their frames from one clock: a frame changes both, the
// window is painted once for it, and no more frames come than the screen shows.
TEST(BackgroundView, TheBackgroundAndACardShareEachFrameAtTheScreensRate) {
    Home home;
    home.view->setBackground(QStringLiteral("snow")); // every frame moves
    auto *card = new DeviceCard(QStringLiteral("T3ORB"), QString(), home.screen);
    card->setGeometry(300, 150, 240, 300);
    card->show();
    auto *canvas = qobject_cast<BackgroundCanvas *>(home.view->animationWidget());
    ASSERT_TRUE(canvas);
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } canvasPaints, cardPaints;
    canvas->installEventFilter(&canvasPaints);
    card->installEventFilter(&cardPaints);
    QElapsedTimer clock;
    clock.start();
    test::spin(1000);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    // Frames of the card and of the background: each paints both together.
    EXPECT_GT(cardPaints.paints, 5) << "the light turns";
    EXPECT_LE(canvasPaints.paints, cardPaints.paints + 2);
    EXPECT_LE(cardPaints.paints, seconds * FrameLoop::refreshRate(canvas) + 2);
    EXPECT_EQ(FrameLoop::runningLoops(), 2);
}

// Between launches, once the last trail has faded, a fireworks frame changes nothing and asks for
// no paint; a click brings the frames back.
TEST(BackgroundView, FireworksAskForNoPaintOnceTheSkyIsDark) {
    struct NoLaunches final : home::BackgroundRandom {
        double next() override { return 0.99; } // no roll comes under the odds of a launch
    };
    FireworksPainter painter(std::make_unique<NoLaunches>());
    painter.resize(QSize(400, 300), 1, 0);
    qint64 now = 0;
    painter.frame(now += 16);
    EXPECT_TRUE(painter.canvasChanged()) << "the stage fades to black first";
    for (int frame = 0; frame < 30; ++frame)
        painter.frame(now += 16);
    EXPECT_FALSE(painter.canvasChanged());
    const QImage dark = painter.canvas();
    EXPECT_EQ(dark.pixelColor(200, 150), QColor(Qt::black));

    painter.pointerPressed(QPointF(200, 100), now);
    painter.frame(now += 16);
    EXPECT_TRUE(painter.canvasChanged());
    EXPECT_NE(painter.canvas(), dark);
}

} // namespace
