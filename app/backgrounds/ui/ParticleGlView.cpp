/*
 * Draws a field of points in an OpenGL widget. stepFrame only stores the time and asks for a
 * repaint; Qt later calls paintGL, which refills the point buffer if it is stale and passes the
 * elapsed time to the vertex shader, where the wave is computed. A new size or a new context marks
 * the buffer stale. If the shaders do not build, m_broken stops the loop, keeps setRunning from
 * starting it again and leaves paintGL painting plain black.
 */
#include "ParticleGlView.h"

#include "FrameLoop.h"

#include "backgrounds/BackgroundsLogging.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QTimer>

namespace t3orb::ui {

namespace {

// GL_PROGRAM_POINT_SIZE: desktop OpenGL takes the point size from the shader only when asked.
constexpr GLenum ProgramPointSize = 0x8642;

// The two numbers of position are world x and z; the height comes from floorY and the wave. Cosine
// and sine together span -2 to 2, so a point moves at most twice field.y from the floor. Size
// shrinks with distance: a pointSize of 2 at w = 400 gives 2 / 400 * 100 = 0.5. The version line
// is missing here because buildProgram puts it in front.
const char *VertexShader = R"(
attribute vec2 position;
attribute vec4 colour;
uniform mat4 viewProjection;
uniform vec3 field;
uniform float pointSize;
uniform float time;
uniform float speed;
uniform float floorY;
varying vec4 pointColour;
void main() {
    const float pi = 3.14159265358979;
    float lift = (cos(position.x / field.x * 8.0 * pi + time * speed)
                + sin(position.y / field.z * 8.0 * pi + time * speed)) * field.y;
    gl_Position = viewProjection * vec4(position.x, floorY + lift, position.y, 1.0);
    gl_PointSize = pointSize / gl_Position.w * 100.0;
    pointColour = colour;
}
)";

const char *FragmentShader = R"(
varying vec4 pointColour;
void main() {
    gl_FragColor = pointColour;
}
)";

} // namespace

ParticleGlView::ParticleGlView(std::function<qint64()> clock, QWidget *parent)
    : QOpenGLWidget(parent), m_clock(std::move(clock)), m_loop(new FrameLoop(this, [this] {
          stepFrame(m_clock());
          return true;
      })) {}

ParticleGlView::~ParticleGlView() {
    // The base class destroys the context after this: it must not call back into a half-gone
    // object.
    if (QOpenGLContext *own = context())
        disconnect(own, nullptr, this, nullptr);
    // The disconnect above removed the other way to release, so it has to be called here, while
    // the program and buffer members still exist.
    release();
}

// The offscreen and minimal platforms have no OpenGL and an OpenGL widget shown there brings
// the program down, so they are turned away before one is made.
std::optional<QString> ParticleGlView::openGlRenderer() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return std::nullopt;
    QOpenGLContext probe;
    QOffscreenSurface surface;
    surface.create();
    if (!probe.create() || !probe.makeCurrent(&surface))
        return std::nullopt;
    const auto *name = reinterpret_cast<const char *>(probe.functions()->glGetString(GL_RENDERER));
    // A driver that gives no name yields an empty string, not nullopt, so openGlAvailable still
    // answers true: a context could be made.
    QString renderer = name ? QString::fromUtf8(name) : QString();
    probe.doneCurrent();
    return renderer;
}

void ParticleGlView::setRunning(bool running) {
    // After a failed shader build, a request to run becomes a request to stop.
    m_loop->setRunning(running && !m_broken);
}

bool ParticleGlView::isRunning() const {
    return m_loop->isRunning();
}

void ParticleGlView::stepFrame(qint64 now) {
    // The first frame becomes time zero of the wave; -1 means that no frame has set it yet.
    if (m_startedAt < 0)
        m_startedAt = now;
    m_now = now;
    update();
}

bool ParticleGlView::buildProgram() {
    const bool es = context()->isOpenGLES();
    // The version line must come first in a shader and differs between the two kinds of OpenGL. ES
    // fragment shaders also have no default float precision, so one is declared.
    const QByteArray header = es ? QByteArrayLiteral("#version 100\nprecision mediump float;\n")
                                 : QByteArrayLiteral("#version 120\n");
    m_program = std::make_unique<QOpenGLShaderProgram>();
    if (!m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, header + VertexShader) ||
        !m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, header + FragmentShader)) {
        qCWarning(lcBackgrounds).noquote() << "Shader compile error: " + m_program->log();
        return false;
    }
    // Locations take effect only at linking, so they are bound before it. paintGL relies on the
    // numbers 0 and 1.
    m_program->bindAttributeLocation("position", 0);
    m_program->bindAttributeLocation("colour", 1);
    if (!m_program->link()) {
        qCWarning(lcBackgrounds).noquote() << "Program link error: " + m_program->log();
        return false;
    }
    return true;
}

void ParticleGlView::initializeGL() {
    initializeOpenGLFunctions();
    // A direct connection runs release inside the signal, while the context still exists; a queued
    // one would come too late.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ParticleGlView::release,
            Qt::DirectConnection);
    if (!buildProgram()) {
        m_broken = true;
        m_loop->setRunning(false);
        // Deferred to the event loop, so that receivers run after initializeGL has returned and
        // may replace this widget.
        QTimer::singleShot(0, this, &ParticleGlView::failed);
        return;
    }
    m_points.create();
    // A new buffer holds nothing, even when the field itself has not changed.
    m_uploaded = false;
}

void ParticleGlView::resizeGL(int, int) {
    // The field takes the size in logical pixels and the ratio separately. Its points may change
    // with either, so the next paintGL uploads them again.
    m_field.resize(QSizeF(size()), devicePixelRatioF());
    m_uploaded = false;
}

void ParticleGlView::paintGL() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Placed before the early return, so the loop is told even of paints that show only black.
    m_loop->painted();
    if (m_broken || !m_program || m_field.points().isEmpty())
        return;
    if (!m_uploaded) {
        m_points.bind();
        m_points.allocate(
            m_field.points().constData(),
            static_cast<int>(m_field.points().size() * sizeof(home::ParticleField::Point)));
        m_points.release();
        m_uploaded = true;
    }
    // Qt may ask for a paint before the first stepFrame; the wave then starts here with an elapsed
    // time of 0.
    if (m_startedAt < 0)
        m_startedAt = m_now = m_clock();

    // Points add up whichever is drawn first, so none may hide another by depth.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Additive colour; the alpha of the picture stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    if (!context()->isOpenGLES())
        glEnable(ProgramPointSize);

    m_program->bind();
    float matrix[16];
    m_field.viewProjection(matrix);
    // QMatrix4x4 reads the array row by row; the transpose makes it count as column by column.
    m_program->setUniformValue("viewProjection", QMatrix4x4(matrix).transposed());
    m_program->setUniformValue("field", QVector3D(static_cast<float>(m_field.fieldWidth()),
                                                  home::ParticleField::Amplitude,
                                                  home::ParticleField::Depth));
    m_program->setUniformValue("pointSize", static_cast<float>(m_field.pointSize()));
    // The start is subtracted in 64-bit integers first: a float is too coarse for a large clock
    // value in full.
    m_program->setUniformValue(
        "time", static_cast<float>(home::ParticleField::timeAt(m_now - m_startedAt)));
    m_program->setUniformValue("speed", static_cast<float>(home::ParticleField::WaveSpeed));
    m_program->setUniformValue("floorY", static_cast<float>(home::ParticleField::FloorY));

    m_points.bind();
    const int stride = sizeof(home::ParticleField::Point);
    m_program->enableAttributeArray(0);
    m_program->enableAttributeArray(1);
    // Each Point is read as two floats of position, then four of colour from byte 8. A change to
    // the layout of Point must be matched here.
    m_program->setAttributeBuffer(0, GL_FLOAT, 0, 2, stride);
    m_program->setAttributeBuffer(1, GL_FLOAT, 2 * sizeof(float), 4, stride);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(m_field.points().size()));
    m_program->disableAttributeArray(0);
    m_program->disableAttributeArray(1);
    m_points.release();
    m_program->release();
}

// Frees what lives in the context while it is still there: on the widget's end, or earlier
// when the context goes away with the window.
void ParticleGlView::release() {
    // Makes a second call harmless, as when the context went first and the destructor follows, and
    // covers a widget that was never initialised.
    if (!m_program && !m_points.isCreated())
        return;
    // OpenGL objects can be deleted only with their context current, and release may be called
    // outside painting.
    if (context() && isValid())
        makeCurrent();
    m_program.reset();
    m_points.destroy();
    if (context() && isValid())
        doneCurrent();
}

} // namespace t3orb::ui
