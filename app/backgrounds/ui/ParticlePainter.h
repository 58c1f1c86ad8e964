#pragma once

#include "BackgroundPainter.h"

#include "backgrounds/ParticleField.h"

namespace t3orb::ui {

// Draws the particle field in software where OpenGL cannot be had: the same points, wave and
// perspective, each point a square whose light adds to what lies under it.
class ParticlePainter final : public CoveringPainter {
public:
    using CoveringPainter::CoveringPainter;

    void resize(QSize size, qreal pixelRatio, qint64 now) override;
    void advance(qint64 now) override { m_now = now; }
    void draw() override;

    const home::ParticleField &field() const { return m_field; }

private:
    home::ParticleField m_field;
    qint64 m_startedAt = -1;
    qint64 m_now = 0; // the time of the frame to draw
};

} // namespace t3orb::ui
