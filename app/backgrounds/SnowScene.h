#pragma once

#include "BackgroundRandom.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace t3orb::home {

// The state of the "snow" background: flakes falling behind and in front of snowy trees. A small
// window gets fewer of everything.
class SnowScene {
public:
    static constexpr double NarrowWidth = 768;
    static constexpr double TreeFoot = 0.9; // share of the window height

    struct Counts {
        int smallFlakes, largeFlakes, frontTrees, backTrees;
        bool operator==(const Counts &) const = default;
    };
    struct Flake {
        QPointF position;
        int radius;
        double speed; // pixels per frame
    };
    struct Tree {
        double x;
        int height;
        int halfWidth;
        int segments; // branch pairs + 1
    };

    SnowScene(BackgroundRandom &random, QSizeF size);

    static Counts countsFor(QSizeF size);

    // Everything gets a new place across; flakes also a new height, trees stay on the ground.
    void resize(QSizeF size);
    void advance();

    QSizeF size() const { return m_size; }
    double groundY() const { return m_size.height() * TreeFoot; }
    const QList<Flake> &smallFlakes() const { return m_small; }
    const QList<Flake> &largeFlakes() const { return m_large; }
    const QList<Tree> &frontTrees() const { return m_front; }
    const QList<Tree> &backTrees() const { return m_back; }

private:
    BackgroundRandom &m_random;
    QSizeF m_size;
    QList<Flake> m_small;
    QList<Flake> m_large;
    QList<Tree> m_front;
    QList<Tree> m_back;
};

} // namespace t3orb::home
