/*
 * Each advance() turns the nebulae, checks how long the pointer has rested, then pulls, moves,
 * wraps and slows every star. pointerMoved() stores the place and time that these steps read and
 * ends the twinkling; until its first call no star is pulled. The constructor, pointerMoved() and
 * advance() must get their times from one clock, since the rest is the difference between them.
 */
#include "StarrySky.h"

#include <cmath>
#include <numbers>

namespace t3orb::home {

namespace {
constexpr double Pull = 0.2;
constexpr double Drag = 0.99;
constexpr double HueDrift = 0.1;
} // namespace

StarrySky::StarrySky(BackgroundRandom &random, QSizeF size, qint64 now)
    : m_random(random), m_size(size), m_lastMove(now) {
    m_stars.reserve(StarCount);
    for (int i = 0; i < StarCount; ++i) {
        Star star;
        star.position = {m_random.between(0, size.width()), m_random.between(0, size.height())};
        star.size = m_random.between(1, 5);
        star.velocity = {m_random.between(-0.4, 0.4), m_random.between(-0.4, 0.4)};
        star.hue = m_random.between(0, 360);
        star.opacity = m_random.between(0.2, 1.0);
        star.twinkleSpeed = m_random.between(0.01, 0.04);
        star.twinkleWithCosine = m_random.chance(0.5);
        m_stars.append(star);
    }
    for (int i = 0; i < NebulaCount; ++i) {
        m_nebulae.append({m_random.between(50, 150), m_random.between(0, 2 * std::numbers::pi),
                          m_random.between(-0.0005, 0.0005), m_random.between(0, 360)});
    }
}

void StarrySky::pointerMoved(QPointF position, qint64 now) {
    m_pointer = position;
    m_lastMove = now;
    // Most moves find the twinkling already off, and this spares them a walk over all the stars.
    if (m_twinkling) {
        m_twinkling = false;
        for (Star &star : m_stars)
            star.twinkling = false;
    }
}

void StarrySky::advance(qint64 now) {
    for (Nebula &nebula : m_nebulae)
        nebula.rotation += nebula.turnSpeed;

    // The twinkling stars are chosen once, when the pointer has rested long enough.
    if (!m_twinkling && now - m_lastMove > IdleBeforeTwinkleMs) {
        // Keeps later frames from choosing again. A rest of exactly 5000 ms is still too short.
        m_twinkling = true;
        for (Star &star : m_stars)
            star.twinkling = m_random.chance(TwinkleShare);
    }

    const double width = m_size.width();
    const double height = m_size.height();
    for (Star &star : m_stars) {
        if (m_pointer) {
            const QPointF towards = *m_pointer - star.position;
            const double distance = std::hypot(towards.x(), towards.y());
            // A star exactly under the pointer has no direction, and dividing by 0 would spoil its
            // position for good.
            if (distance < PullRadius && distance > 0)
                star.velocity += towards / distance * Pull;
        }
        star.position += star.velocity;
        if (star.position.x() < 0)
            star.position.setX(width);
        else if (star.position.x() > width)
            star.position.setX(0);
        if (star.position.y() < 0)
            star.position.setY(height);
        else if (star.position.y() > height)
            star.position.setY(0);
        // Bounds the speed: under a steady pull of 0.2 it settles where (v + 0.2) * 0.99 = v, at
        // 19.8 pixels per frame.
        star.velocity *= Drag;
        star.hue = std::fmod(star.hue + HueDrift, 360.0);
    }
}

double StarrySky::shownOpacity(const Star &star, qint64 now) const {
    if (!star.twinkling)
        return star.opacity;
    // With `now` in ms, a speed of 0.01 gives a full twinkle about every 628 ms, and 0.04 one
    // every 157 ms.
    const double angle = static_cast<double>(now) * star.twinkleSpeed;
    // The factor runs from 0 to 1, so a twinkling star never outshines its own opacity: 0.8
    // becomes 0.4 where the wave is 0.
    return star.opacity *
           (0.5 + 0.5 * (star.twinkleWithCosine ? std::cos(angle) : std::sin(angle)));
}

} // namespace t3orb::home
