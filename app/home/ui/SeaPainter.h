#pragma once

#include "BackgroundPainter.h"

#include "home/SeaWorld.h"

#include <optional>

class QPainter;

namespace t3orb::ui {

// Draws the sea: the pulsing light, the manta rays (furthest first) and the bubbles.
class SeaPainter final : public BackgroundPainter {
public:
    using BackgroundPainter::BackgroundPainter;

    void resize(QSize size, qreal pixelRatio, qint64 now) override;
    void frame(qint64 now) override;
    void pointerMoved(QPointF position, qint64 now) override;

    const home::SeaWorld *sea() const { return m_sea ? &*m_sea : nullptr; }

private:
    void drawManta(QPainter &painter, const home::SeaWorld::Manta &manta) const;
    void drawBubble(QPainter &painter, const home::SeaWorld::Bubble &bubble) const;

    std::optional<home::SeaWorld> m_sea;
};

} // namespace t3orb::ui
