#pragma once

#include "BackgroundPainter.h"

#include "backgrounds/SnowScene.h"

#include <optional>

class QPainter;

namespace t3orb::ui {

// Draws the winter scene: the sky gradient, the small flakes, the back and front trees, then the
// large flakes in front of everything. The sky and the trees change only with the window's
// size, so they are drawn once per size and copied each frame.
class SnowPainter final : public CoveringPainter {
public:
    using CoveringPainter::CoveringPainter;

    void resize(QSize size, qreal pixelRatio, qint64 now) override;
    void advance(qint64 now) override;
    void draw() override;

    const home::SnowScene *scene() const { return m_scene ? &*m_scene : nullptr; }

private:
    void drawTree(QPainter &painter, const home::SnowScene::Tree &tree, const QColor &colour) const;
    void drawFlakes(QPainter &painter, const QList<home::SnowScene::Flake> &flakes) const;

    std::optional<home::SnowScene> m_scene;
    QImage m_sky;
    QImage m_trees;
    QRect m_treesBox;       // the part of m_trees that holds any tree (device pixels)
    QList<QImage> m_flakes; // by radius, each at the size it is drawn
};

} // namespace t3orb::ui
