#pragma once

#include <QString>

namespace t3orb::home {

// How the particle field is drawn: with OpenGL where a graphics driver draws it, else with the
// program's software painter, which costs less than OpenGL drawn by the processor.
enum class ParticleDrawing {
    OpenGl,
    SoftwareNoOpenGl,    // no OpenGL context could be made on this platform
    SoftwareOpenGlIsCpu, // the OpenGL driver draws on the processor
    SoftwareShaderError, // the shaders did not build
};

// Whether an OpenGL driver that names itself `renderer` (GL_RENDERER) draws on the processor:
// Mesa's llvmpipe and softpipe and the software rasterizers of other drivers.
bool isSoftwareRenderer(const QString &renderer);

// The choice for an OpenGL context of `renderer` (empty: none could be made).
ParticleDrawing particleDrawingFor(bool haveOpenGl, const QString &renderer);

// The log line that says how the field is drawn and why.
QString describeParticleDrawing(ParticleDrawing drawing, const QString &renderer);

} // namespace t3orb::home
