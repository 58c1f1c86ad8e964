/*
 * Moves mantas and bubbles on by one frame per advance() call, counting frames, not time; only the
 * gap between bubble releases is measured in milliseconds. The constructor and resize() both go
 * through start(), which empties the lists and places the first mantas. advance() moves, removes,
 * adds and sorts the mantas, then ages the bubbles that pointerMoved() has appended.
 */
#include "SeaWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace t3orb::home {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double MantaSpeed = 0.7;
constexpr double MaxDepth = 30;
} // namespace

// Grows as the manta rises and shrinks with depth, down to 0.3 at MaxDepth. In a window 600 high,
// a manta at depth 0 gets 0.3 + 0.7 * 0.4 * 2 = 0.86 at y = 600 and 1.7 at y = 0. advance()
// multiplies the velocity by it, so nearer mantas also swim faster.
double SeaWorld::Manta::scale(double windowHeight) const {
    return 0.3 + 0.7 * ((windowHeight + 400 - position.y()) / (windowHeight + 400)) *
                     ((MaxDepth - depth) / MaxDepth) * 2;
}

int SeaWorld::Manta::shade() const {
    return static_cast<int>(20 * depth / MaxDepth);
}

SeaWorld::SeaWorld(BackgroundRandom &random, QSizeF size) : m_random(random), m_size(size) {
    start();
}

void SeaWorld::resize(QSizeF size) {
    m_size = size;
    start();
}

// Leaves m_released and m_lastRelease alone, so the wait between bubble releases carries on across
// a resize.
void SeaWorld::start() {
    m_mantas.clear();
    m_bubbles.clear();
    m_theta = 0;
    m_mantaCountdown = FramesBetweenMantas;
    for (int i = 0; i < StartMantas; ++i) {
        const QPointF at(m_random.between(0.15, 0.85) * m_size.width(),
                         m_random.between(0.25, 0.75) * m_size.height());
        m_mantas.append(makeManta(at, m_random.between(-Pi / 8, Pi / 8)));
    }
}

SeaWorld::Manta SeaWorld::makeManta(QPointF position, double heading) {
    Manta manta;
    manta.position = position;
    manta.heading = heading;
    manta.depth = m_random.between(0, MaxDepth);
    // Window y grows downwards, so heading 0 gives (0, -0.7), straight up.
    manta.velocity = {MantaSpeed * std::sin(heading), -MantaSpeed * std::cos(heading)};
    for (double &phase : manta.phases)
        phase = m_random.between(0, 2 * Pi);
    return manta;
}

void SeaWorld::pointerMoved(QPointF position, qint64 now) {
    // m_released lets the first move through, whatever the clock reads.
    if (m_released && now - m_lastRelease < BubbleIntervalMs)
        return;
    m_released = true;
    m_lastRelease = now;
    for (int i = 0; i < BubblesPerRelease; ++i) {
        Bubble bubble;
        bubble.position = position + QPointF(m_random.between(-10, 10), m_random.between(-10, 10));
        bubble.finalRadius = m_random.between(8, 35);
        bubble.speed = m_random.between(0.2, 1.8);
        // small() reads finalRadius, which must be set before this.
        bubble.opacity = bubble.small() ? 0.8 : 0.9;
        m_bubbles.append(bubble);
    }
}

double SeaWorld::brightness() const {
    return 1 + 0.2 * std::sin(m_theta);
}

void SeaWorld::advance() {
    m_theta += Pi / 1000;

    const double height = m_size.height();
    for (Manta &manta : m_mantas) {
        manta.position += manta.velocity * manta.scale(height);
        for (double &phase : manta.phases)
            phase += Pi / 160;
    }
    m_mantas.removeIf([](const Manta &manta) { return manta.position.y() < -MantaGoneAbove; });
    // The countdown runs from 80 to -1, so a manta joins on every 81st call.
    if (--m_mantaCountdown < 0) {
        m_mantaCountdown = FramesBetweenMantas;
        const double heading = m_random.between(-Pi / 8, Pi / 8);
        // The start leans the way the manta heads: at width 1200, heading Pi / 8 gives 600 + 400 =
        // 1000.
        const double x = m_size.width() / 2 + (m_size.width() / 3) * heading / Pi * 8;
        m_mantas.append(makeManta({x, height + 120}, heading));
    }
    // A stable sort keeps mantas of equal depth from swapping places between frames.
    std::stable_sort(m_mantas.begin(), m_mantas.end(),
                     [](const Manta &a, const Manta &b) { return a.depth > b.depth; });

    for (Bubble &bubble : m_bubbles) {
        ++bubble.age;
        const double life = static_cast<double>(bubble.age) / BubbleLife;
        bubble.position +=
            QPointF(std::sin(0.05 * bubble.age) * (bubble.small() ? 0.3 : 0.5), -bubble.speed);
        // A small bubble is full-grown at age 90, a larger one at 120.
        const double growShare = bubble.small() ? 1 / 2.0 : 1 / 1.5;
        bubble.radius = BubbleStartRadius +
                        (bubble.finalRadius - BubbleStartRadius) * std::min(1.0, life / growShare);
        // The fade ends a small bubble at age 158, the first with 0.8 * (1 - life) under 0.1.
        bubble.opacity = (bubble.small() ? 0.8 : 0.9) * (1 - life);
    }
    m_bubbles.removeIf([](const Bubble &bubble) {
        return bubble.position.y() + bubble.radius < 0 || bubble.age >= BubbleLife ||
               bubble.opacity <= 0.1;
    });
}

} // namespace t3orb::home
