#pragma once

#include "BackgroundPainter.h"
#include "ShapeBatch.h"

#include "backgrounds/FireworksShow.h"

#include <optional>
#include <vector>

namespace t3orb::ui {

// Draws the fireworks on a canvas that darkens a quarter each frame, so every rocket and spark
// leaves a fading trail. The canvas takes at most 1.5 device pixels per window pixel.
class FireworksPainter final : public BackgroundPainter {
public:
    using BackgroundPainter::BackgroundPainter;

    void resize(QSize size, qreal pixelRatio, qint64 now) override;
    void frame(qint64 now) override;
    void pointerPressed(QPointF position, qint64 now) override;

    home::FireworksShow *show() { return m_show ? &*m_show : nullptr; }

private:
    std::optional<home::FireworksShow> m_show;
    ShapeBatch m_batch; // kept from frame to frame to spare allocations
    // Per tile of the batch's bands: the frames it has faded since anything was drawn there, up
    // to the number that takes any colour to black. A black tile needs no fading.
    std::vector<quint8> m_fadesSinceDrawn;
};

} // namespace t3orb::ui
