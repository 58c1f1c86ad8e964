#pragma once

#include "BackgroundPainter.h"

#include "home/FireworksShow.h"

#include <QList>

#include <optional>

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
    const QImage &glowSprite(double hue);

    std::optional<home::FireworksShow> m_show;
    QList<QImage> m_glows; // by hue, in steps of a few degrees
};

} // namespace t3orb::ui
