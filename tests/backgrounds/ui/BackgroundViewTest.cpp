#include "backgrounds/ui/BackgroundView.h"
#include "backgrounds/HomeBackgrounds.h"
#include "backgrounds/ui/BackgroundCanvas.h"
#include "backgrounds/ui/FireworksPainter.h"
#include "backgrounds/ui/ParticleGlView.h"
#include "support/TestLogging.h"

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

    QList<QTimer *> activeTimers() const {
        QList<QTimer *> active;
        for (QTimer *timer : view->findChildren<QTimer *>()) {
            if (timer->isActive())
                active.append(timer);
        }
        return active;
    }
    FireworksPainter &fireworks() {
        auto *canvas = qobject_cast<BackgroundCanvas *>(view->animationWidget());
        return dynamic_cast<FireworksPainter &>(canvas->painter());
    }
};

TEST(BackgroundView, ASwitchLeavesOnlyTheNewAnimationAndItsOneTimer) {
    Home home;
    for (const home::Background &background : home::backgrounds()) {
        QPointer<QWidget> old = home.view->animationWidget();
        home.view->setBackground(background.name);
        if (background.name != QLatin1String("fireworks")) {
            EXPECT_TRUE(old.isNull()) << qPrintable(background.name);
        }
        EXPECT_EQ(home.view->findChildren<QWidget *>().size(), 1) << qPrintable(background.name);
        const QList<QTimer *> timers = home.view->findChildren<QTimer *>();
        ASSERT_EQ(timers.size(), 1) << qPrintable(background.name);
        EXPECT_TRUE(timers.first()->isActive());
        // The frame loop's timer, owned by the animation.
        EXPECT_EQ(timers.first()->parent()->parent(), home.view->animationWidget());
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
    EXPECT_TRUE(home.activeTimers().isEmpty());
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
    EXPECT_TRUE(home.activeTimers().isEmpty());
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

} // namespace
