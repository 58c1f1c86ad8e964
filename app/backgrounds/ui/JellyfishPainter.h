#pragma once

#include "BackgroundPainter.h"
#include "BandedPictures.h"
#include "SoftRaster.h"

#include "backgrounds/JellyfishSea.h"

#include <optional>

class QPainter;

namespace t3orb::ui {

// Draws the deep sea: the light around the pointer, the plankton, then the jellyfish, each
// brighter the nearer it is to the light.
class JellyfishPainter final : public CoveringPainter {
public:
    using CoveringPainter::CoveringPainter;

    void resize(QSize size, qreal pixelRatio, qint64 now) override;
    void advance(qint64 now) override;
    void draw() override;
    void pointerMoved(QPointF position, qint64 now) override;

    const home::JellyfishSea *sea() const { return m_sea ? &*m_sea : nullptr; }

private:
    void drawJellyfish(QPainter &painter, const home::JellyfishSea::Jellyfish &jellyfish);

    std::optional<home::JellyfishSea> m_sea;
    QImage m_plankton;      // one glowing disc, scaled for each
    BandedPictures m_glows; // the plankton's, each frame
    RadialBackdrop m_light;
    RadialBackdrop::Colours m_lightColours{}; // the light never changes colour
};

} // namespace t3orb::ui
