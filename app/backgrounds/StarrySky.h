#pragma once

#include "BackgroundRandom.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace t3orb::home {

// The state of the "starry" background: drifting stars that change colour, are pulled towards
// the pointer and twinkle while the pointer rests, over three slowly turning nebulae.
// Distances are in window pixels; one advance() is one displayed frame.
class StarrySky {
public:
    static constexpr int StarCount = 600;
    static constexpr int NebulaCount = 3;
    static constexpr qint64 IdleBeforeTwinkleMs = 5000;
    static constexpr double TwinkleShare = 0.3;
    static constexpr double PullRadius = 100;

    struct Star {
        QPointF position;
        double size;      // radius, 1–5
        QPointF velocity; // per frame
        double hue;       // degrees
        double opacity;   // 0.2–1
        double twinkleSpeed;
        bool twinkleWithCosine;
        bool twinkling = false;
    };
    struct Nebula {
        double radius;
        double rotation;  // start of its three-quarter disc
        double turnSpeed; // per frame
        double hue;
    };

    // The sky as it starts at `now` (ms): the pointer has not moved yet, so the idle time counts
    // from the start.
    StarrySky(BackgroundRandom &random, QSizeF size, qint64 now);

    // The window changed size: the stars keep their places and wrap into the new edges.
    void resize(QSizeF size) { m_size = size; }
    void pointerMoved(QPointF position, qint64 now);
    void advance(qint64 now);

    // A star's opacity as drawn at `now`, its twinkle included.
    double shownOpacity(const Star &star, qint64 now) const;

    QSizeF size() const { return m_size; }
    const QList<Star> &stars() const { return m_stars; }
    const QList<Nebula> &nebulae() const { return m_nebulae; }
    bool twinkling() const { return m_twinkling; }

private:
    BackgroundRandom &m_random;
    QSizeF m_size;
    QList<Star> m_stars;
    QList<Nebula> m_nebulae;
    std::optional<QPointF> m_pointer;
    qint64 m_lastMove;
    bool m_twinkling = false;
};

} // namespace t3orb::home
