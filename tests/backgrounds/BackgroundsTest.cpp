/*
 * Checks the scenes behind the animated backgrounds through their state alone, without painting.
 * Each test builds its own scene, feeds it frames, pointer moves or sizes, and reads back
 * positions and counts. Time and chance come from outside: the clock is a plain number, so a limit
 * can be met to the millisecond, and the random source is either seeded or fixed to one value
 * where an exact result is expected. The last tests cover the perspective of the particle field
 * and the choice of how it is drawn.
 */
#include "backgrounds/BackgroundRandom.h"
#include "backgrounds/FireworksShow.h"
#include "backgrounds/JellyfishSea.h"
#include "backgrounds/ParticleDrawing.h"
#include "backgrounds/ParticleField.h"
#include "backgrounds/SeaWorld.h"
#include "backgrounds/SnowScene.h"
#include "backgrounds/StarrySky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace t3orb::home;

namespace {

// Several expected figures are worked out from this size, such as 765 and 432.5, the halves of its
// sides, so another size needs new figures.
const QSizeF Window(1530, 865);
// In milliseconds, like the times handed to the scenes.
constexpr qint64 Frame = 16;

// Always draws the same number: no odds below it come true, all above it do.
class FixedRandom final : public BackgroundRandom {
public:
    explicit FixedRandom(double value) : m_value(value) {}
    double next() override { return m_value; }

private:
    double m_value;
};

TEST(StarrySky, AboutAThirdTwinklesAfterFiveIdleSecondsAndAMoveStopsItAtOnce) {
    SeededRandom random(1);
    StarrySky sky(random, Window, 0);
    ASSERT_EQ(sky.stars().size(), StarrySky::StarCount);
    ASSERT_EQ(sky.nebulae().size(), StarrySky::NebulaCount);

    // The argument is the clock and not a step. The idle time runs from the 0 given at
    // construction, so 5000 is exactly the limit and 5001 the first moment past it.
    sky.advance(5000);
    EXPECT_FALSE(sky.twinkling()) << "5 s is not yet more than 5 s";
    sky.advance(5001);
    ASSERT_TRUE(sky.twinkling());
    int twinkling = 0;
    for (const auto &star : sky.stars())
        twinkling += star.twinkling;
    // Which stars twinkle is left to chance, so the share is held to a band, 25 to 35 percent, and
    // not to one number.
    EXPECT_GT(twinkling, 0.25 * StarrySky::StarCount);
    EXPECT_LT(twinkling, 0.35 * StarrySky::StarCount);
    // The same stars go on twinkling: they are chosen once.
    const auto chosen = sky.stars();
    sky.advance(5100);
    for (qsizetype i = 0; i < chosen.size(); ++i)
        ASSERT_EQ(sky.stars()[i].twinkling, chosen[i].twinkling);

    sky.pointerMoved({10, 10}, 5200);
    EXPECT_FALSE(sky.twinkling());
    for (const auto &star : sky.stars()) {
        ASSERT_FALSE(star.twinkling);
        ASSERT_EQ(sky.shownOpacity(star, 5200), star.opacity);
    }
    // The move came at 5200, so the limit now lies at 5200 + 5000 = 10200.
    sky.advance(10200);
    EXPECT_FALSE(sky.twinkling()) << "the idle time counts from the last move";
    sky.advance(10201);
    EXPECT_TRUE(sky.twinkling());
}

TEST(StarrySky, PullsStarsNearThePointerAndWrapsThemAtTheEdges) {
    // A draw of 0.5 gives half of each side, 200 and 150, and a velocity of zero, so whatever
    // motion follows comes from the pointer.
    FixedRandom random(0.5); // every star in the middle, standing still
    StarrySky sky(random, QSizeF(400, 300), 0);
    const QPointF star = sky.stars().first().position;
    ASSERT_EQ(star, QPointF(200, 150));

    sky.pointerMoved(star + QPointF(50, 0), 0);
    sky.advance(Frame);
    // The pull adds 0.2, the star moves by that full amount to 200.2, and only then is the
    // velocity damped to 0.2 * 0.99 = 0.198. Damping before the move would give 200.198 and fail
    // the next check.
    EXPECT_NEAR(sky.stars().first().velocity.x(), 0.2 * 0.99, 1e-9);
    EXPECT_NEAR(sky.stars().first().position.x(), 200.2, 1e-9);

    sky.pointerMoved(star + QPointF(150, 0), 0); // too far to pull
    for (int i = 0; i < 2000; ++i)
        sky.advance(Frame * i);
    for (const auto &s : sky.stars()) {
        ASSERT_GE(s.position.x(), 0);
        ASSERT_LE(s.position.x(), 400);
    }
}

TEST(SeaWorld, StartsWithThreeMantasAddsOneEvery81stFrameAndStartsAnewOnResize) {
    SeededRandom random(2);
    SeaWorld sea(random, Window);
    ASSERT_EQ(sea.mantas().size(), 3);
    for (const auto &manta : sea.mantas()) {
        EXPECT_GE(manta.position.x(), 0.15 * Window.width());
        EXPECT_LE(manta.position.x(), 0.85 * Window.width());
        EXPECT_GE(manta.position.y(), 0.25 * Window.height());
        EXPECT_LE(manta.position.y(), 0.75 * Window.height());
    }
    // Eighty frames must add nothing; the single advance after them is the 81st and brings the
    // fourth manta.
    for (int i = 0; i < 80; ++i)
        sea.advance();
    EXPECT_EQ(sea.mantas().size(), 3);
    sea.advance();
    ASSERT_EQ(sea.mantas().size(), 4);
    // The larger depth is the further one. A newcomer has to be sorted in, not just appended, or
    // it could be painted over mantas nearer than itself.
    for (qsizetype i = 1; i < sea.mantas().size(); ++i)
        EXPECT_GE(sea.mantas()[i - 1].depth, sea.mantas()[i].depth) << "furthest drawn first";

    // These bring the total to 281 frames, past the 162nd and 243rd, where further mantas are due,
    // before the resize goes back to three.
    for (int i = 0; i < 200; ++i)
        sea.advance();
    sea.pointerMoved({100, 100}, 0);
    sea.resize(QSizeF(800, 600));
    EXPECT_EQ(sea.mantas().size(), 3);
    EXPECT_TRUE(sea.bubbles().isEmpty());
}

TEST(SeaWorld, ReleasesTwoBubblesPerTenthOfASecondThatRiseGrowAndFade) {
    SeededRandom random(3);
    SeaWorld sea(random, Window);
    // The first move releases two bubbles. The one at 1099 comes 99 ms later and releases none;
    // the one at 1100 completes the tenth of a second and releases two more.
    sea.pointerMoved({700, 700}, 1000);
    sea.pointerMoved({710, 700}, 1099);
    ASSERT_EQ(sea.bubbles().size(), 2);
    for (const auto &bubble : sea.bubbles()) {
        EXPECT_LE(std::abs(bubble.position.x() - 700), 10);
        EXPECT_EQ(bubble.radius, 8);
    }
    sea.pointerMoved({720, 700}, 1100);
    EXPECT_EQ(sea.bubbles().size(), 4);

    // A copy, because the frames that follow change the bubble inside the scene.
    const auto first = sea.bubbles().first();
    for (int i = 0; i < 60; ++i)
        sea.advance();
    const auto later = sea.bubbles().first();
    // y grows downwards, so rising takes the speed away once per frame.
    EXPECT_NEAR(later.position.y(), first.position.y() - 60 * first.speed, 1e-6);
    EXPECT_GT(later.radius, first.radius);
    EXPECT_LT(later.opacity, first.opacity);
    // Gone once faded to 0.1, before their 180 frames are up.
    for (int i = 0; i < 101; ++i)
        sea.advance();
    // Only 60 + 101 = 161 frames have passed, so it is the fading and not the 180-frame limit that
    // removed them.
    EXPECT_TRUE(sea.bubbles().isEmpty());
}

TEST(JellyfishSea, PopulationFollowsTheWindowArea) {
    struct Case {
        QSizeF size;
        int jellyfish, plankton;
    };
    // The plankton figures fit one per 2000 square pixels, rounded down: 1530 * 865 = 1323450
    // gives 661 and 800 * 600 = 480000 gives 240. The tiny window shows that neither kind drops to
    // zero.
    for (const Case &c :
         {Case{{1530, 865}, 19, 661}, Case{{800, 600}, 7, 240}, Case{{20, 20}, 1, 1}}) {
        SeededRandom random(4);
        JellyfishSea sea(random, c.size);
        EXPECT_EQ(sea.jellyfish().size(), c.jellyfish) << c.size.width();
        EXPECT_EQ(sea.plankton().size(), c.plankton) << c.size.width();
    }
    SeededRandom random(5);
    JellyfishSea sea(random, QSizeF(800, 600));
    // Growing to a size must end with the same population as starting at it.
    sea.resize(Window);
    EXPECT_EQ(sea.jellyfish().size(), 19);
    EXPECT_EQ(sea.plankton().size(), 661);
}

TEST(JellyfishSea, TheLightFollowsThePointerAtMostAHundredPixelsPerAxisPerFrame) {
    SeededRandom random(6);
    JellyfishSea sea(random, Window);
    const QPointF centre = sea.light();
    // Across, 250 takes three frames: 100, 100 and the last 50. The 30 upwards is under the limit
    // and is done in the first frame, which shows that each axis is limited by itself.
    sea.pointerMoved(centre + QPointF(250, -30));
    sea.advance();
    EXPECT_EQ(sea.light(), centre + QPointF(100, -30));
    sea.advance();
    sea.advance();
    EXPECT_EQ(sea.light(), centre + QPointF(250, -30));
    EXPECT_DOUBLE_EQ(sea.nearness(sea.light()), 1.0);
    EXPECT_LT(sea.nearness({0, 0}), 0.5);
    // The radius takes the root of the height itself.
    EXPECT_NEAR(sea.lightRadius(), std::sqrt(765.0 * 765.0 + 432.5), 1e-9);
}

TEST(JellyfishSea, JellyfishThatSwimOutComeBackFromAnEdge) {
    SeededRandom random(7);
    JellyfishSea sea(random, QSizeF(400, 300));
    for (int i = 0; i < 20000; ++i) {
        sea.advance();
        for (const auto &j : sea.jellyfish()) {
            // The bounds allow 400 pixels beyond each edge of the 400 by 300 window, so a
            // jellyfish may swim out of sight but not drift away for good. They are checked after
            // every frame, so a single stray position fails.
            ASSERT_GE(j.position.x(), -400);
            ASSERT_LE(j.position.x(), 800);
            ASSERT_GE(j.position.y(), -400);
            ASSERT_LE(j.position.y(), 700);
        }
    }
}

TEST(FireworksShow, AClickSendsARocketFromTheBottomEdgeThatBurstsAtThePoint) {
    FixedRandom random(0.5); // no launches of its own
    FireworksShow show(random, Window);
    const QPointF click(400, 300);
    show.launchTo(click);
    ASSERT_EQ(show.rockets().size(), 1);
    EXPECT_EQ(show.rockets().first().position, QPointF(400, Window.height()));
    EXPECT_EQ(show.rockets().first().acceleration, 1.15);

    int frames = 0;
    // The cap on frames keeps a rocket that never bursts from hanging the test; the assertion
    // after the loop then reports it.
    while (!show.rockets().isEmpty() && frames < 100) {
        show.advance(frames * Frame);
        ++frames;
    }
    ASSERT_TRUE(show.rockets().isEmpty());
    ASSERT_FALSE(show.sparks().isEmpty());
    // The loop ends in the frame of the burst, so the sparks still stand where they began: exactly
    // at the click, not merely near where the rocket's last step took it.
    for (const auto &spark : show.sparks())
        ASSERT_EQ(spark.trail.points[0], click);
}

TEST(FireworksShow, NeverHoldsMoreThan2000SparksAndStopsLaunchingAbove1600) {
    SeededRandom random(8);
    FireworksShow show(random, Window);
    while (show.sparks().size() < FireworksShow::MaxParticles)
        show.burst({500, 400}, 30, 1.8, FireworksShow::Shape::Circle);
    // Equality, and not just an upper bound: a burst that reaches the limit is stopped right
    // there.
    EXPECT_EQ(show.sparks().size(), FireworksShow::MaxParticles);
    show.burst({500, 400}, 30, 1.8, FireworksShow::Shape::Heart);
    EXPECT_EQ(show.sparks().size(), FireworksShow::MaxParticles);

    FixedRandom always(0.01); // every chance comes true
    FireworksShow busy(always, Window);
    // Stops at the first count above 1600, still below the full 2000, so it is the launch limit
    // that is tested. With every chance coming true, only that limit keeps a rocket from starting
    // in the next frame.
    while (busy.sparks().size() <= 1600)
        busy.burst({500, 400}, 30, 1.0, FireworksShow::Shape::Circle);
    busy.advance(0);
    EXPECT_TRUE(busy.rockets().isEmpty());
}

TEST(FireworksShow, ALadderClimbsInTenStepsATenthOfASecondApart) {
    FixedRandom random(0.5);
    FireworksShow show(random, Window);
    show.launchLadder(700, 1000);
    // The ladder was given 1000 as its start, so its first step bursts at once and the second is
    // not due before 1100.
    show.advance(1000);
    EXPECT_EQ(show.sparks().size(), 30);
    show.advance(1099);
    EXPECT_EQ(show.sparks().size(), 30);
    // The tenth step is due at 1000 + 9 * 100 = 1900. This one call jumps there from 1099 and has
    // to catch up on every step between.
    show.advance(1900);
    // Ten bursts of 30, and nine lines of 15 joining them.
    EXPECT_EQ(show.sparks().size(), 10 * 30 + 9 * 15);
    // The ladder stands 100 above the bottom edge and its steps are 50 apart, swinging 30 to
    // either side of 700. The top step is number 9 counted from 0, so it lies 9 * 50 = 450 above
    // the foot on the left, and the one below it 400 above on the right.
    const double foot = Window.height() - 100;
    int atTopStep = 0;
    int atStepBelow = 0;
    for (const auto &spark : show.sparks()) {
        if (spark.trail.points[0] == QPointF(700 - 30, foot - 450)) {
            ++atTopStep;
            // Each step is 0.05 smaller than the one before, which leaves 0.55 at the top.
            EXPECT_NEAR(spark.size, 1 - 0.05 * 9, 1e-9);
        }
        atStepBelow += spark.trail.points[0] == QPointF(700 + 30, foot - 400);
    }
    EXPECT_EQ(atTopStep, 30);
    EXPECT_EQ(atStepBelow, 30 + 1) << "its burst, and the first spark of the line up from it";
}

TEST(SnowScene, ANarrowWindowGetsFewerFlakesAndTrees) {
    struct Case {
        double width;
        SnowScene::Counts counts;
    };
    // The two widths sit on either side of the limit: 767 is still narrow, 768 already gets the
    // full numbers.
    for (const Case &c : {Case{767, {25, 25, 15, 8}}, Case{768, {80, 80, 30, 16}}}) {
        SeededRandom random(9);
        SnowScene snow(random, QSizeF(c.width, 600));
        EXPECT_EQ(snow.smallFlakes().size(), c.counts.smallFlakes) << c.width;
        EXPECT_EQ(snow.largeFlakes().size(), c.counts.largeFlakes) << c.width;
        EXPECT_EQ(snow.frontTrees().size(), c.counts.frontTrees) << c.width;
        EXPECT_EQ(snow.backTrees().size(), c.counts.backTrees) << c.width;
    }
}

TEST(SnowScene, FlakesFallAndComeBackAtTheTopAndAResizePlacesEverythingAnew) {
    SeededRandom random(10);
    SnowScene snow(random, Window);
    for (const auto &tree : snow.backTrees()) {
        EXPECT_GE(tree.height, 200);
        EXPECT_LE(tree.height, 400);
        EXPECT_GE(tree.halfWidth, 50);
        EXPECT_LE(tree.halfWidth, 100);
    }
    for (int i = 0; i < 3000; ++i) {
        snow.advance();
        // y less the radius is the flake's upper edge. A flake may thus sink wholly out of sight,
        // but no more than 1.5 past the bottom, before it returns to the top.
        for (const auto &flake : snow.largeFlakes())
            ASSERT_LE(flake.position.y() - flake.radius, Window.height() + 1.5);
    }
    // Copies of the state before the resize, to compare with afterwards.
    const auto trees = snow.frontTrees();
    const auto flakes = snow.smallFlakes();
    snow.resize(QSizeF(1000, 500));
    ASSERT_EQ(snow.frontTrees().size(), trees.size());
    int moved = 0;
    // A resize draws new places but keeps each tree's height. The index counts trees, so only as
    // many small flakes are looked at.
    for (qsizetype i = 0; i < trees.size(); ++i) {
        EXPECT_EQ(snow.frontTrees()[i].height, trees[i].height);
        EXPECT_LE(snow.frontTrees()[i].x, 1000);
        moved += snow.frontTrees()[i].x != trees[i].x;
        EXPECT_LE(snow.smallFlakes()[i].position.y(), 500);
    }
    EXPECT_EQ(moved, trees.size());
    EXPECT_EQ(snow.groundY(), 450);
}

TEST(ParticleField, GridColoursAndPerspective) {
    ParticleField field;
    field.resize(Window, 2);
    const double a = Window.width() / Window.height() * 400;
    EXPECT_DOUBLE_EQ(field.fieldWidth(), a);
    EXPECT_DOUBLE_EQ(field.pointSize(), 865.0 / 400 * 2.5 * 2);
    // Points are 5 apart and both ends count. The width is about 707.5, giving 141 + 1 = 142
    // columns, and the depth of 400 gives 80 + 1 = 81 rows.
    const int columns = static_cast<int>(a / 5) + 1;
    ASSERT_EQ(field.points().size(), columns * 81);

    const auto &first = field.points().first();
    EXPECT_FLOAT_EQ(first.x, static_cast<float>(-a / 2));
    EXPECT_FLOAT_EQ(first.z, -200);
    EXPECT_FLOAT_EQ(first.green, 1);
    EXPECT_FLOAT_EQ(first.blue, 0.5);
    // The opacity runs with the depth, from 0 in the furthest row at -200 to 1 in the nearest at
    // 200.
    EXPECT_FLOAT_EQ(first.alpha, 0);
    const auto &last = field.points().last();
    EXPECT_FLOAT_EQ(last.z, 200);
    EXPECT_FLOAT_EQ(last.alpha, 1);

    // A point in the middle of the field lands in the middle across, below the horizon, smaller
    // the further away it is.
    const auto near = field.project({0, 0, 0, 1, 1, 1}, 0);
    const auto far = field.project({0, -200, 0, 1, 1, 1}, 0);
    ASSERT_TRUE(near && far);
    // The picture is 2 * 1530 device pixels wide, so its middle is 1530, the same number as the
    // plain window width. Likewise 865 in the next check is the middle of the height.
    EXPECT_NEAR(near->x, Window.width(), 1e-3); // device pixels at 2×
    EXPECT_GT(near->y, Window.height());
    EXPECT_GT(near->size, far->size);
    EXPECT_FALSE(field.project({0, 150, 0, 1, 1, 1}, 0)) << "behind the camera";
    // The wave moves with time.
    EXPECT_NE(field.lift(0, 0, 0), field.lift(0, 0, ParticleField::timeAt(1000)));
}

// Projecting the whole field at once gives every point in front of the camera exactly what
// projecting it alone gives, in the same order, and leaves out those behind it.
TEST(ParticleField, ProjectingAllAtOnceIsProjectingEachPoint) {
    ParticleField field;
    field.resize(QSizeF(1530, 865), 1.25);
    for (const double time : {0.0, ParticleField::timeAt(1234), ParticleField::timeAt(98765)}) {
        std::vector<std::pair<const ParticleField::Point *, ParticleField::Projected>> all;
        field.projectAll(time, [&](const ParticleField::Point &point,
                                   const ParticleField::Projected &projected) {
            all.emplace_back(&point, projected);
        });
        // Walks the collected list in step with the points, passing over those that give nothing
        // alone. A lost, added or swapped entry puts the two out of step and fails.
        size_t next = 0;
        for (const ParticleField::Point &point : field.points()) {
            const auto alone = field.project(point, time);
            if (!alone)
                continue;
            ASSERT_LT(next, all.size());
            // Compares addresses, so the callback must be handed the field's own points and not
            // copies of them.
            EXPECT_EQ(all[next].first, &point);
            // Exact equality, with no tolerance: both ways must round alike.
            EXPECT_EQ(all[next].second.x, alone->x);
            EXPECT_EQ(all[next].second.y, alone->y);
            EXPECT_EQ(all[next].second.size, alone->size);
            ++next;
        }
        // Catches entries left over at the end, which the loop itself would not notice.
        EXPECT_EQ(next, all.size()) << time;
        EXPECT_LT(all.size(), static_cast<size_t>(field.points().size())) << "some lie behind";
    }
}

// The particle field goes to the software painter where OpenGL itself runs on the processor.
TEST(ParticleDrawing, OpenGlOnlyWhereAGraphicsDriverDrawsIt) {
    struct Case {
        bool haveOpenGl;
        const char *renderer;
        ParticleDrawing expected;
    };
    // "Mesa" begins the name of both a software rasterizer and a real graphics driver here, so
    // that word alone must not decide.
    const Case cases[] = {
        {true, "llvmpipe (LLVM 15.0.6, 256 bits)", ParticleDrawing::SoftwareOpenGlIsCpu},
        {true, "softpipe", ParticleDrawing::SoftwareOpenGlIsCpu},
        {true, "Mesa Software Rasterizer", ParticleDrawing::SoftwareOpenGlIsCpu},
        {true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ParticleDrawing::OpenGl},
        {true, "NVIDIA GeForce GTX 1660/PCIe/SSE2", ParticleDrawing::OpenGl},
        {false, "", ParticleDrawing::SoftwareNoOpenGl},
    };
    for (const Case &c : cases) {
        const QString renderer = QString::fromLatin1(c.renderer);
        EXPECT_EQ(particleDrawingFor(c.haveOpenGl, renderer), c.expected) << c.renderer;
        // The log line names the driver, so a report says why the field is drawn as it is.
        if (c.haveOpenGl) {
            EXPECT_TRUE(describeParticleDrawing(c.expected, renderer).contains(renderer));
        }
    }
}

} // namespace
