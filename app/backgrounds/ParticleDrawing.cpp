/*
 * Chooses between OpenGL and the software painter from two facts, whether a context exists and
 * what its driver calls itself, and words the choice for the log. The choice never gives
 * SoftwareShaderError, as the shaders' result is not among its inputs.
 */
#include "ParticleDrawing.h"

namespace t3orb::home {

bool isSoftwareRenderer(const QString &renderer) {
    for (const QLatin1String name : {QLatin1String("llvmpipe"), QLatin1String("softpipe"),
                                     QLatin1String("Software Rasterizer")}) {
        // Drivers add details to the name, such as "llvmpipe (LLVM …)", so a part of it is enough
        // and case is ignored. An empty name matches nothing.
        if (renderer.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

ParticleDrawing particleDrawingFor(bool haveOpenGl, const QString &renderer) {
    // Tested first, so the name is ignored without a context. With a context, an empty name counts
    // as OpenGL.
    if (!haveOpenGl)
        return ParticleDrawing::SoftwareNoOpenGl;
    return isSoftwareRenderer(renderer) ? ParticleDrawing::SoftwareOpenGlIsCpu
                                        : ParticleDrawing::OpenGl;
}

QString describeParticleDrawing(ParticleDrawing drawing, const QString &renderer) {
    switch (drawing) {
    case ParticleDrawing::OpenGl:
        return QStringLiteral("drawing the particle field with OpenGL (%1)").arg(renderer);
    case ParticleDrawing::SoftwareNoOpenGl:
        return QStringLiteral("drawing the particle field in software, as OpenGL is missing");
    case ParticleDrawing::SoftwareOpenGlIsCpu:
        return QStringLiteral("drawing the particle field in software, as OpenGL is drawn by the "
                              "processor here (%1), which costs more")
            .arg(renderer);
    case ParticleDrawing::SoftwareShaderError:
        return QStringLiteral(
            "drawing the particle field in software, as its shaders did not build");
    }
    // Reached only by a value outside the enum. Leaving out a default lets compilers warn when a
    // new enumerator has no text.
    return {};
}

} // namespace t3orb::home
