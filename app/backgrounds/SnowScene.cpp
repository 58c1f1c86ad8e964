/*
 * Scatters flakes and trees at random, then lets the flakes fall straight down while the trees
 * stand still. The constructor fixes how many there are: resize() only gives them new places and
 * advance() only changes flake heights, so a window that grows past NarrowWidth keeps its smaller
 * numbers.
 */
#include "SnowScene.h"

namespace t3orb::home {

SnowScene::SnowScene(BackgroundRandom &random, QSizeF size) : m_random(random), m_size(size) {
    const Counts counts = countsFor(size);
    const double width = size.width();
    const double height = size.height();
    for (int i = 0; i < counts.smallFlakes; ++i) {
        // Braces evaluate from left to right, so the random numbers are drawn in the order
        // written: x, y, radius, speed.
        m_small.append({{m_random.between(0, width), m_random.between(0, height)},
                        m_random.integer(1, 5),
                        m_random.between(0, 1)});
    }
    for (int i = 0; i < counts.largeFlakes; ++i) {
        m_large.append({{m_random.between(0, width), m_random.between(0, height)},
                        m_random.integer(10, 15),
                        m_random.between(0.3, 1.3)});
    }
    for (int i = 0; i < counts.frontTrees; ++i) {
        m_front.append({m_random.between(0, width), m_random.integer(100, 300),
                        m_random.integer(20, 100), m_random.integer(10, 30)});
    }
    for (int i = 0; i < counts.backTrees; ++i) {
        m_back.append({m_random.between(0, width), m_random.integer(200, 400),
                       m_random.integer(50, 100), m_random.integer(10, 30)});
    }
}

SnowScene::Counts SnowScene::countsFor(QSizeF size) {
    // A width of exactly 768 counts as wide and gets the larger numbers.
    if (size.width() < NarrowWidth)
        return {25, 25, 15, 8};
    return {80, 80, 30, 16};
}

void SnowScene::resize(QSizeF size) {
    m_size = size;
    for (QList<Flake> *flakes : {&m_small, &m_large}) {
        for (Flake &flake : *flakes)
            flake.position = {m_random.between(0, size.width()),
                              m_random.between(0, size.height())};
    }
    for (QList<Tree> *trees : {&m_front, &m_back}) {
        for (Tree &tree : *trees)
            tree.x = m_random.between(0, size.width());
    }
}

void SnowScene::advance() {
    const double height = m_size.height();
    for (QList<Flake> *flakes : {&m_small, &m_large}) {
        for (Flake &flake : *flakes) {
            flake.position.ry() += flake.speed;
            // The whole flake must have left first: at height 600 a flake of radius 3 goes back to
            // y = -3 once y exceeds 603, so it neither vanishes nor appears in view.
            if (flake.position.y() - flake.radius > height)
                flake.position.setY(-flake.radius);
        }
    }
}

} // namespace t3orb::home
