/*
 * Moves a fireworks show on by one frame per call of advance(): it may start a rocket or a ladder,
 * lets due ladders climb, flies the rockets and bursts those that arrive, then moves and fades the
 * sparks. Bursts and ladder steps both make their sparks through addSpark(), after asking room()
 * how many still fit under MaxParticles. Rockets and sparks count in frames, but ladders go by the
 * milliseconds passed as `now`, so launchLadder() and advance() must be given the same clock.
 */
#include "FireworksShow.h"

#include <cmath>
#include <numbers>

namespace t3orb::home {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Gravity = 0.7;
constexpr double Drag = 0.99;
constexpr double TwinkleShare = 0.3;
constexpr int LadderSparks = 30;
constexpr int LadderLineSparks = 15;
} // namespace

FireworksShow::FireworksShow(BackgroundRandom &random, QSizeF size)
    : m_random(random), m_size(size) {
    // The cap is known, so the memory is taken once and the list need not grow in the middle of a
    // show.
    m_sparks.reserve(MaxParticles);
}

void FireworksShow::launch(QPointF from, QPointF to, double hue, double size, double acceleration) {
    Rocket rocket;
    rocket.position = from;
    rocket.target = to;
    const QPointF apart = to - from;
    rocket.distance = std::hypot(apart.x(), apart.y());
    // A click right on the bottom edge gives a distance of 0. Pointing up avoids the division, and
    // the rocket then arrives in its first frame.
    rocket.direction = rocket.distance > 0 ? apart / rocket.distance : QPointF(0, -1);
    rocket.acceleration = acceleration;
    rocket.hue = hue;
    rocket.size = size;
    rocket.brightness = m_random.between(50, 80);
    rocket.trail.push(from);
    m_rockets.append(rocket);
}

void FireworksShow::launchTo(QPointF point) {
    // The speed starts at 1.2 and is multiplied by the acceleration each frame, so 1.15 makes a
    // click answer quickly: 500 pixels take 29 frames, against 88 with the 1.03 of the automatic
    // rockets.
    launch({point.x(), m_size.height()}, point, m_random.between(0, 360),
           m_random.between(0.8, 1.6), 1.15);
}

void FireworksShow::tryAutomaticLaunch(qint64 now) {
    // Holds back random launches above 1600 sparks or 8 rockets, which leaves the rest of the cap
    // to the bursts of rockets already flying. Clicks do not pass through this test.
    if (m_sparks.size() > MaxParticles * 8 / 10 || m_rockets.size() > MaxRockets)
        return;
    const double width = m_size.width();
    const double height = m_size.height();
    // Given LaunchChance in advance(), a ladder starts in about 0.02 * 0.15 = 0.3% of the frames.
    if (m_random.chance(LadderChance)) {
        launchLadder(m_random.between(0.2, 0.8) * width, now);
        return;
    }
    const QPointF from(m_random.between(0.2, 0.8) * width, height);
    const QPointF to(m_random.between(0.1, 0.9) * width, m_random.between(0.2, 0.5) * height);
    const double hue = m_random.between(0, 360);
    launch(from, to, hue, m_random.between(0.5, 1.8), 1.03);
}

void FireworksShow::launchLadder(double x, qint64 now) {
    Ladder ladder;
    // The ladder starts 100 pixels above the bottom edge and its tenth step bursts 9 * 50 pixels
    // higher, 550 above the edge, whatever the window's height.
    ladder.start = {x, m_size.height() - 100};
    ladder.hue = m_random.between(0, 360);
    ladder.startedAt = now;
    m_ladders.append(ladder);
}

void FireworksShow::addSpark(QPointF at, QPointF velocity, Shape shape, double hue, double size) {
    Spark spark;
    spark.position = at;
    spark.velocity = velocity;
    spark.shape = shape;
    spark.hue = hue;
    spark.size = size;
    spark.brightness = m_random.between(50, 80);
    spark.decay = m_random.between(0.015, 0.03);
    spark.twinkles = m_random.chance(TwinkleShare);
    // A twinkling spark takes a fourth random number here where others take three, which matters
    // to a scripted sequence.
    if (spark.twinkles)
        spark.twinkleStep = m_random.between(0.03, 0.07);
    spark.trail.push(at);
    m_sparks.append(spark);
}

void FireworksShow::burst(QPointF point, double hue, double size, Shape shape) {
    // With no room left the count is 0 and the loop is skipped, so the division by count below is
    // not reached.
    const int count = std::min(room(), static_cast<int>(m_random.between(30, 60) * size));
    for (int k = 0; k < count; ++k) {
        // Dividing by the reduced count keeps a cut burst a full ring with wider gaps.
        const double angle = 2 * Pi * k / count;
        const double speed = m_random.between(5, 10) * size;
        QPointF velocity;
        switch (shape) {
        case Shape::Circle:
            velocity = QPointF(std::cos(angle), std::sin(angle)) * speed;
            break;
        case Shape::Heart:
            // The heart curve, scaled down by 16 and with y negated because y grows downwards.
            // Angle 0 gives y = -5/16, the notch at the top; angle π gives y = 17/16, the tip at
            // the bottom. The random speed per spark blurs the outline.
            velocity = QPointF(16 * std::pow(std::sin(angle), 3) / 16,
                               -(13 * std::cos(angle) - 5 * std::cos(2 * angle) -
                                 2 * std::cos(3 * angle) - std::cos(4 * angle)) /
                                   16) *
                       speed;
            break;
        // The velocity stays zero, as advance() moves spiral sparks by angle and radius instead.
        case Shape::Spiral:
            break;
        case Shape::Ladder:
            velocity = QPointF(std::cos(angle), std::sin(angle)) * (speed / 2);
            break;
        case Shape::Random:
            // Ignores angle and speed: the sparks fill a square of velocities up to 15 * size on
            // each axis.
            velocity = {m_random.between(-15, 15) * size, m_random.between(-15, 15) * size};
            break;
        }
        addSpark(point, velocity, shape, hue, size);
        // addSpark() takes no angle or radius, so they are set on the spark it has just appended.
        if (shape == Shape::Spiral) {
            m_sparks.last().angle = angle;
            m_sparks.last().radius = 2 * speed;
        }
    }
}

// Step s bursts beside the ladder's line, alternately right and left, 50 pixels higher each time,
// and from the second step on joins the previous point with a falling line of sparks.
void FireworksShow::climb(Ladder &ladder, int step) {
    // The steps shrink from size 1 to 0.55 and turn the hue by 15 degrees each. From a hue of 330,
    // step 2 reaches 360, which wraps to 0.
    const double size = 1 - 0.05 * step;
    const double hue = std::fmod(ladder.hue + 15 * step, 360.0);
    const QPointF point(ladder.start.x() + (step % 2 == 0 ? 30 : -30),
                        ladder.start.y() - 50 * step);
    const int count = std::min(room(), LadderSparks);
    for (int k = 0; k < count; ++k) {
        // Divides by the full LadderSparks, unlike burst(), so a ring cut by the cap becomes an
        // arc.
        const double angle = 2 * Pi * k / LadderSparks;
        const double speed = m_random.between(2, 4);
        addSpark(point, QPointF(std::cos(angle), std::sin(angle)) * (speed / 2), Shape::Ladder, hue,
                 size);
    }
    if (step > 0) {
        const int line = std::min(room(), LadderLineSparks);
        for (int k = 0; k < line; ++k) {
            // Runs from 0 to 14/15: the line starts on the previous point and stops just short of
            // the new one, which has its own ring.
            const double along = static_cast<double>(k) / LadderLineSparks;
            addSpark(ladder.previousPoint + (point - ladder.previousPoint) * along, {0, 2},
                     Shape::Ladder, hue, 0.8 * size);
        }
    }
    ladder.previousPoint = point;
    ladder.previousSize = size;
}

void FireworksShow::advance(qint64 now) {
    if (m_random.chance(LaunchChance))
        tryAutomaticLaunch(now);

    for (Ladder &ladder : m_ladders) {
        // A loop, not a single test, so that a late frame catches up: 350 ms after the start,
        // steps 0 to 3 have all burst. A ladder launched with this same `now` bursts step 0 at
        // once.
        while (ladder.nextStep < LadderSteps &&
               now - ladder.startedAt >= ladder.nextStep * LadderStepMs) {
            climb(ladder, ladder.nextStep);
            ++ladder.nextStep;
        }
    }
    m_ladders.removeIf([](const Ladder &ladder) { return ladder.nextStep >= LadderSteps; });

    // Copies, because the rockets leave m_rockets before their bursts are made from target, hue
    // and size.
    QList<Rocket> arrived;
    for (Rocket &rocket : m_rockets) {
        rocket.speed *= rocket.acceleration;
        rocket.travelled += rocket.speed;
        if (rocket.travelled >= rocket.distance) {
            // The last move could overshoot, so the rocket is put exactly on its target.
            rocket.position = rocket.target;
            arrived.append(rocket);
        } else {
            rocket.position += rocket.direction * rocket.speed;
        }
        rocket.trail.push(rocket.position);
    }
    // Must stay the same test as in the loop above, or a rocket would burst more than once or
    // vanish without a burst.
    m_rockets.removeIf([](const Rocket &r) { return r.travelled >= r.distance; });
    for (const Rocket &rocket : arrived) {
        static constexpr Shape shapes[] = {Shape::Circle, Shape::Heart, Shape::Spiral,
                                           Shape::Random};
        // The bounds 0 and 3 must match the four entries of shapes. Ladder is left out, as climb()
        // makes those sparks.
        burst(rocket.target, rocket.hue, rocket.size, shapes[m_random.integer(0, 3)]);
    }

    for (Spark &spark : m_sparks) {
        if (spark.shape == Shape::Spiral) {
            // A spiral spark feels no gravity: it turns 0.1 radians a frame with a stride that
            // shrinks by 1%, so it curls inwards.
            spark.angle += 0.1;
            spark.radius *= 0.99;
            spark.position += QPointF(std::cos(spark.angle), std::sin(spark.angle)) * spark.radius;
        } else {
            spark.velocity.ry() += Gravity;
            spark.velocity *= Drag;
            spark.position += spark.velocity;
        }
        // With a decay of 0.015 to 0.03 a spark lives about 34 to 67 frames.
        spark.opacity -= spark.decay;
        if (spark.twinkles) {
            spark.twinkleTime += spark.twinkleStep;
            // Swings between 20 and 80 and replaces the brightness drawn in addSpark().
            spark.brightness = 50 + 30 * std::sin(spark.twinkleTime);
        }
        spark.trail.push(spark.position);
    }
    m_sparks.removeIf([](const Spark &spark) { return spark.opacity <= 0; });
}

} // namespace t3orb::home
