#pragma once

#include "BackgroundRandom.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace t3orb::home {

// The state of the "sea" background: a pulsing light, manta rays swimming upwards and bubbles
// the pointer releases. A resize starts the sea anew.
class SeaWorld {
public:
    static constexpr int StartMantas = 3;
    static constexpr int FramesBetweenMantas = 80;
    static constexpr double MantaGoneAbove = 400; // pixels above the top edge
    static constexpr qint64 BubbleIntervalMs = 100;
    static constexpr int BubblesPerRelease = 2;
    static constexpr int BubbleLife = 180; // frames
    static constexpr double BubbleStartRadius = 8;

    struct Manta {
        QPointF position;
        double heading;   // radians from straight up
        double depth;     // z, 0–30: larger is further away
        QPointF velocity; // per frame at scale 1
        double phases[3]; // wing beat, tail, head fins
        double scale(double windowHeight) const;
        // The integer lightness step its colours take from its depth.
        int shade() const;
    };
    struct Bubble {
        QPointF position;
        double finalRadius;
        double speed;
        int age = 0;
        double radius = BubbleStartRadius;
        double opacity;
        bool small() const { return finalRadius <= 15; }
    };

    SeaWorld(BackgroundRandom &random, QSizeF size);

    // Starts again from the beginning in the new size.
    void resize(QSizeF size);
    // Releases bubbles near the pointer, at most once per interval.
    void pointerMoved(QPointF position, qint64 now);
    void advance();

    // The light's brightness factor b = 1 + 0.2 sin θ.
    double brightness() const;

    QSizeF size() const { return m_size; }
    // Furthest first: the order they are drawn in.
    const QList<Manta> &mantas() const { return m_mantas; }
    const QList<Bubble> &bubbles() const { return m_bubbles; }

private:
    void start();
    Manta makeManta(QPointF position, double heading);

    BackgroundRandom &m_random;
    QSizeF m_size;
    QList<Manta> m_mantas;
    QList<Bubble> m_bubbles;
    double m_theta = 0;
    int m_mantaCountdown = FramesBetweenMantas;
    qint64 m_lastRelease = 0;
    bool m_released = false;
};

} // namespace t3orb::home
