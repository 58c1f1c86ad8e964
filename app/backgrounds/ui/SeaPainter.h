#pragma once

#include "BackgroundPainter.h"
#include "SoftRaster.h"

#include "backgrounds/SeaWorld.h"

#include <QHash>

#include <optional>

class QPainter;

namespace t3orb::ui {

// Draws the sea: the pulsing light, the manta rays (furthest first) and the bubbles.
class SeaPainter final : public CoveringPainter {
public:
    using CoveringPainter::CoveringPainter;

    void resize(QSize size, qreal pixelRatio, qint64 now) override;
    void advance(qint64 now) override;
    void draw() override;
    void pointerMoved(QPointF position, qint64 now) override;

    const home::SeaWorld *sea() const { return m_sea ? &*m_sea : nullptr; }

private:
    void drawManta(QPainter &painter, const home::SeaWorld::Manta &manta) const;
    void drawBubble(QPainter &painter, const home::SeaWorld::Bubble &bubble);
    const QImage &bubbleSprite(int radius);

    std::optional<home::SeaWorld> m_sea;
    RadialBackdrop m_light;
    // The light's colours and the brightness they were made for.
    RadialBackdrop::Colours m_lightColours{};
    double m_lightBrightness = -1;
    // By whole radius, each at the size it is drawn; the highlight is the last entry.
    QHash<int, QImage> m_bubbles;
};

} // namespace t3orb::ui
