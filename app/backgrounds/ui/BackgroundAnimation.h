#pragma once

#include <QPointF>
#include <QtGlobal>

namespace t3orb::ui {

// What the background view asks of the widget that shows the chosen animation, whether it draws
// in software or with OpenGL.
class BackgroundAnimation {
public:
    virtual ~BackgroundAnimation() = default;

    // Runs or stops the frame loop; a stopped animation costs nothing.
    virtual void setRunning(bool running) = 0;
    virtual bool isRunning() const = 0;
    // Moves the animation on by one frame at `now` (ms), as the frame loop does.
    virtual void stepFrame(qint64 now) = 0;
    virtual void pointerMoved(QPointF, qint64) {}
    virtual void pointerPressed(QPointF, qint64) {}
};

} // namespace t3orb::ui
