#pragma once

#include "BackgroundRandom.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace t3orb::home {

// The state of the "jellyfish" background: jellyfish and glowing plankton in a light that follows
// the pointer. The population grows with the window's area; a resize makes all creatures anew.
class JellyfishSea {
public:
    static constexpr double JellyfishPerPixel = 0.000015;
    static constexpr double PlanktonPerPixel = 0.0005;
    static constexpr double LightStep = 100; // pixels per axis per frame
    static constexpr double PlanktonRadius = 5;
    static constexpr double OffsetToJudge = 100;
    static constexpr double Acceleration = 0.2;
    static constexpr double Friction = 0.96;
    static constexpr int ExtensionCount = 100;
    static constexpr int Feelers = 7;

    struct Plankton {
        QPointF position;
        QPointF velocity;
        double pulse;
        double pulseStep;
    };
    struct Jellyfish {
        QPointF position;
        QPointF velocity;
        double direction; // heading, radians
        double expansionStep;
        double phase = 0; // the pulse, 0–2π
        double baseX, baseY, controlX, controlY;
        double expansionOffset;
        double extensionRate;
        double feelerLength, feelerWidth;
        int extension = 0; // frames into the feelers' swing, 0–ExtensionCount
    };

    JellyfishSea(BackgroundRandom &random, QSizeF size);

    static int jellyfishCount(QSizeF size);
    static int planktonCount(QSizeF size);

    void resize(QSizeF size);
    void pointerMoved(QPointF position) { m_pointer = position; }
    void advance();

    // How near a point is to the light, 0 (far) to 1 (in it).
    double nearness(QPointF point) const;
    double lightRadius() const;
    double falloffDistance() const;

    QSizeF size() const { return m_size; }
    QPointF light() const { return m_light; }
    const QList<Plankton> &plankton() const { return m_plankton; }
    const QList<Jellyfish> &jellyfish() const { return m_jellyfish; }

private:
    void populate();
    Jellyfish makeJellyfish(QPointF position, double direction);
    void bringBack(Jellyfish &jellyfish);

    BackgroundRandom &m_random;
    QSizeF m_size;
    QPointF m_light;
    QPointF m_pointer;
    QList<Plankton> m_plankton;
    QList<Jellyfish> m_jellyfish;
};

} // namespace t3orb::home
