#pragma once

#include "BackgroundPainter.h"

#include "backgrounds/StarrySky.h"

#include <optional>

namespace t3orb::ui {

// Draws the starry sky: each frame veils the last one a little, so moving stars leave short
// trails, and the nebulae build up slowly behind them.
class StarryPainter final : public BackgroundPainter {
public:
    using BackgroundPainter::BackgroundPainter;

    void resize(QSize size, qreal pixelRatio, qint64 now) override;
    void frame(qint64 now) override;
    void pointerMoved(QPointF position, qint64 now) override;

    const home::StarrySky *sky() const { return m_sky ? &*m_sky : nullptr; }

private:
    std::optional<home::StarrySky> m_sky;
};

} // namespace t3orb::ui
