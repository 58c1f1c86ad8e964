#pragma once

#include "BackgroundAnimation.h"

#include "backgrounds/ParticleField.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <functional>
#include <memory>
#include <optional>

class QOpenGLShaderProgram;

namespace t3orb::ui {

class FrameLoop;

// The particle field drawn with OpenGL: the points go to the graphics card once per size, and
// the wave and the perspective are worked out in the shaders. Made only while "particle" is the
// chosen background, since an OpenGL widget is costly to start.
class ParticleGlView : public QOpenGLWidget,
                       public BackgroundAnimation,
                       protected QOpenGLFunctions {
    Q_OBJECT
public:
    ParticleGlView(std::function<qint64()> clock, QWidget *parent = nullptr);
    ~ParticleGlView() override;

    // The name of the OpenGL driver (GL_RENDERER) of a context made on this platform; none when
    // no context can be made.
    static std::optional<QString> openGlRenderer();
    // Whether this platform can give the program an OpenGL context at all.
    static bool openGlAvailable() { return openGlRenderer().has_value(); }

    void setRunning(bool running) override;
    bool isRunning() const override;
    void stepFrame(qint64 now) override;

signals:
    // The shaders did not build: the field must be drawn another way. Emitted once, queued.
    void failed();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    bool buildProgram();
    void release();

    std::function<qint64()> m_clock;
    FrameLoop *m_loop;
    home::ParticleField m_field;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    QOpenGLBuffer m_points{QOpenGLBuffer::VertexBuffer};
    bool m_uploaded = false;
    bool m_broken = false;
    qint64 m_startedAt = -1;
    qint64 m_now = 0;
};

} // namespace t3orb::ui
