#pragma once

#include "BackgroundRandom.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <array>

namespace t3orb::home {

// The state of the "fireworks" background: rockets launched at random or by a click, bursting
// into sparks of four shapes, and ladder fireworks climbing in ten steps. The sparks are capped,
// so a busy sky stays cheap to draw.
class FireworksShow {
public:
    static constexpr int MaxParticles = 2000;
    static constexpr int MaxRockets = 8;
    static constexpr double LaunchChance = 0.02;
    static constexpr double LadderChance = 0.15;
    static constexpr int RocketTrail = 10;
    static constexpr int SparkTrail = 5;
    static constexpr int LadderSteps = 10;
    static constexpr qint64 LadderStepMs = 100;
    static constexpr double MaxPixelRatio = 1.5;

    enum class Shape { Circle, Heart, Spiral, Random, Ladder };

    template <int N> struct Trail {
        std::array<QPointF, N> points; // oldest first once full
        int count = 0;
        void push(QPointF point);
    };

    struct Rocket {
        QPointF position;
        QPointF target;
        QPointF direction; // unit
        double distance;   // from the start to the target
        double travelled = 0;
        double speed = 1.2;
        double acceleration = 1.03;
        double hue;
        double size;
        double brightness;
        Trail<RocketTrail> trail;
    };
    struct Spark {
        QPointF position;
        QPointF velocity;
        Shape shape;
        double hue;
        double size;
        double brightness;
        double opacity = 1;
        double decay;
        bool twinkles;
        double twinkleTime = 0;
        double twinkleStep = 0;
        double angle = 0;  // spiral sparks: where they turn to
        double radius = 0; // spiral sparks: how far they move each frame
        Trail<SparkTrail> trail;
    };

    FireworksShow(BackgroundRandom &random, QSizeF size);

    // The window changed size: what flies keeps flying; new launches use the new size.
    void resize(QSizeF size) { m_size = size; }
    // A click on the background: a rocket from the bottom edge straight up to the point.
    void launchTo(QPointF point);
    // With the random launches' own odds: maybe a rocket or a ladder firework.
    void advance(qint64 now);

    // A burst of `shape` at `point`; the count is cut to the room left under the cap.
    void burst(QPointF point, double hue, double size, Shape shape);
    void launchLadder(double x, qint64 now);

    QSizeF size() const { return m_size; }
    const QList<Rocket> &rockets() const { return m_rockets; }
    const QList<Spark> &sparks() const { return m_sparks; }

private:
    struct Ladder {
        QPointF start;
        double hue;
        qint64 startedAt;
        int nextStep = 0;
        QPointF previousPoint;
        double previousSize = 0;
    };

    void tryAutomaticLaunch(qint64 now);
    void launch(QPointF from, QPointF to, double hue, double size, double acceleration);
    void climb(Ladder &ladder, int step);
    void addSpark(QPointF at, QPointF velocity, Shape shape, double hue, double size);
    int room() const { return MaxParticles - static_cast<int>(m_sparks.size()); }

    BackgroundRandom &m_random;
    QSizeF m_size;
    QList<Rocket> m_rockets;
    QList<Spark> m_sparks;
    QList<Ladder> m_ladders;
};

template <int N> void FireworksShow::Trail<N>::push(QPointF point) {
    if (count < N) {
        points[count++] = point;
        return;
    }
    for (int i = 1; i < N; ++i)
        points[i - 1] = points[i];
    points[N - 1] = point;
}

} // namespace t3orb::home
