/*
 * Moves a sea of jellyfish and plankton on by one frame per call of advance(), while a light
 * chases the pointer. The constructor goes through resize(), which stores the size, centres the
 * light and fills both lists, so the other methods can rely on them. A creature that leaves the
 * window is placed or made anew in its own slot, so the counts change only with a resize. Speeds
 * are per frame, not per second.
 */
#include "JellyfishSea.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace t3orb::home {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double PlanktonSpeed = 0.1;
} // namespace

JellyfishSea::JellyfishSea(BackgroundRandom &random, QSizeF size) : m_random(random) {
    resize(size);
}

int JellyfishSea::jellyfishCount(QSizeF size) {
    // A window of 1920×1080 gets 31 jellyfish, the fraction being cut off. Even a tiny or empty
    // window gets one.
    return std::max(1, static_cast<int>(JellyfishPerPixel * size.width() * size.height()));
}

int JellyfishSea::planktonCount(QSizeF size) {
    return std::max(1, static_cast<int>(PlanktonPerPixel * size.width() * size.height()));
}

void JellyfishSea::resize(QSizeF size) {
    m_size = size;
    // The pointer is centred as well; otherwise the light would set off at once towards a position
    // from the old size.
    m_light = m_pointer = QPointF(size.width() / 2, size.height() / 2);
    populate();
}

// The light's reach and falloff take the root of the height itself, not of its square: the
// light is wide and nearly independent of the window's height.
double JellyfishSea::lightRadius() const {
    // At 1920×1080 this is the root of 960² + 540, about 960.3, so the height adds a fraction of a
    // pixel.
    const double halfWidth = m_size.width() / 2;
    return std::sqrt(halfWidth * halfWidth + std::sqrt(std::pow(m_size.height() / 2, 2)));
}

double JellyfishSea::falloffDistance() const {
    return std::sqrt(m_size.width() * m_size.width() +
                     std::sqrt(m_size.height() * m_size.height()));
}

double JellyfishSea::nearness(QPointF point) const {
    const QPointF apart = point - m_light;
    // Capping the ratio at 1 before squaring matters: beyond the falloff distance the difference
    // would turn negative and its square would grow again. Half the falloff distance gives 0.25.
    const double near = 1 - std::min(1.0, std::hypot(apart.x(), apart.y()) / falloffDistance());
    return near * near;
}

void JellyfishSea::populate() {
    m_plankton.clear();
    m_jellyfish.clear();
    const int plankton = planktonCount(m_size);
    m_plankton.reserve(plankton);
    for (int i = 0; i < plankton; ++i) {
        // Plankton move at one fixed speed, so only the heading is random.
        const double direction = m_random.between(0, 2 * Pi);
        m_plankton.append(
            {{m_random.between(0, m_size.width()), m_random.between(0, m_size.height())},
             QPointF(std::cos(direction), std::sin(direction)) * PlanktonSpeed,
             m_random.between(0, 2 * Pi),
             m_random.between(Pi / 500, Pi / 100)});
    }
    const int jellyfish = jellyfishCount(m_size);
    for (int i = 0; i < jellyfish; ++i) {
        // Some start up to 100 pixels outside the window, still within the margin that advance()
        // allows, so they are not replaced in the first frame.
        const QPointF at(m_random.between(-OffsetToJudge, m_size.width() + OffsetToJudge),
                         m_random.between(-OffsetToJudge, m_size.height() + OffsetToJudge));
        m_jellyfish.append(makeJellyfish(at, m_random.between(0, 2 * Pi)));
    }
}

// A new jellyfish rests at phase 0, the start of the stroke, so it begins to push in its first
// frame. The pulse step gives 60 to 240 frames a cycle, not counting the hold.
JellyfishSea::Jellyfish JellyfishSea::makeJellyfish(QPointF position, double direction) {
    Jellyfish j;
    j.position = position;
    j.velocity = {};
    j.direction = direction;
    j.expansionStep = m_random.between(Pi / 120, Pi / 30);
    j.baseX = m_random.between(20, 30);
    j.baseY = m_random.between(0, 10);
    j.controlX = m_random.between(40, 100);
    j.controlY = m_random.between(-80, -40);
    j.expansionOffset = m_random.between(0.2, 0.5);
    j.extensionRate = m_random.between(0.5, 1.5);
    j.feelerLength = m_random.between(30, 60);
    j.feelerWidth = m_random.between(4, 8);
    return j;
}

// Born again just outside a random edge, heading inwards within a quarter turn.
void JellyfishSea::bringBack(Jellyfish &jellyfish) {
    const double width = m_size.width();
    const double height = m_size.height();
    QPointF at;
    double inwards = 0;
    // Angles follow the screen, where y grows downwards: 0 heads right and Pi / 2 heads down, so
    // each edge's angle points into the window.
    switch (m_random.integer(0, 3)) {
    case 0: // left
        at = {-OffsetToJudge, m_random.between(0, height)};
        inwards = 0;
        break;
    case 1: // top
        at = {m_random.between(0, width), -OffsetToJudge};
        inwards = Pi / 2;
        break;
    case 2: // right
        at = {width + OffsetToJudge, m_random.between(0, height)};
        inwards = Pi;
        break;
    default: // bottom
        at = {m_random.between(0, width), height + OffsetToJudge};
        inwards = -Pi / 2;
        break;
    }
    // The new spot lies exactly on the margin, which the strict comparisons in advance() still
    // count as inside. A heading within 45 degrees of inwards then carries it into view.
    jellyfish = makeJellyfish(at, inwards + m_random.between(-Pi / 4, Pi / 4));
}

void JellyfishSea::advance() {
    // Each axis is limited by itself. With the pointer 250 pixels right and 30 down, the light
    // covers the height in one frame and the width in three: 100, 100 and 50.
    const QPointF toPointer = m_pointer - m_light;
    m_light += QPointF(std::clamp(toPointer.x(), -LightStep, LightStep),
                       std::clamp(toPointer.y(), -LightStep, LightStep));

    const double width = m_size.width();
    const double height = m_size.height();
    for (Plankton &p : m_plankton) {
        p.position += p.velocity;
        p.pulse += p.pulseStep;
        // A plankton that has drifted out by more than its radius reappears anywhere in the window
        // and keeps its velocity and pulse.
        if (p.position.x() < -PlanktonRadius || p.position.x() > width + PlanktonRadius ||
            p.position.y() < -PlanktonRadius || p.position.y() > height + PlanktonRadius)
            p.position = {m_random.between(0, width), m_random.between(0, height)};
    }

    for (Jellyfish &j : m_jellyfish) {
        // The stroke: it pushes during the first half of the pulse and holds for a moment at the
        // end of it, when the bell is fully closed.
        const bool closing = j.phase < Pi;
        // The push grows with the pulse step, so fast pulses swim faster. Friction limits the
        // speed to 24 times the push, about half a pixel a frame at the fastest pulse.
        if (closing) {
            j.velocity += QPointF(std::cos(j.direction), std::sin(j.direction)) *
                          (j.expansionStep * Acceleration);
        }
        // The step that would cross Pi is taken at a hundredth of its length, so the phase creeps
        // there for up to about 100 frames. It is still below Pi during that time, so the push
        // goes on as well.
        const bool holding = j.phase < Pi && j.phase + j.expansionStep >= Pi;
        j.phase += holding ? j.expansionStep / 100 : j.expansionStep;
        // Subtracting a full turn, not resetting to 0, keeps the remainder and an even rhythm.
        if (j.phase >= 2 * Pi)
            j.phase -= 2 * Pi;
        j.extension = (j.extension + 1) % ExtensionCount;
        j.velocity *= Friction;
        j.position += j.velocity;

        const QPointF at = j.position;
        const QPointF v = j.velocity;
        // Being past the margin is not enough: one that is moving back in is kept. Zero speed
        // counts as outwards, so none is left resting out there.
        const bool outwards = (at.x() < -OffsetToJudge && v.x() <= 0) ||
                              (at.x() > width + OffsetToJudge && v.x() >= 0) ||
                              (at.y() < -OffsetToJudge && v.y() <= 0) ||
                              (at.y() > height + OffsetToJudge && v.y() >= 0);
        if (outwards)
            bringBack(j);
    }
}

} // namespace t3orb::home
