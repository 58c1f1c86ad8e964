#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace t3orb::ui {

// Asks for one frame per display refresh while it runs. A frame is prepared only once the last
// one was painted, so a slow paint makes the animation skip frames instead of piling them up.
class FrameLoop : public QObject {
    Q_OBJECT
public:
    // `frame` prepares a frame and asks `owner` to paint it.
    FrameLoop(QWidget *owner, std::function<void()> frame);

    void setRunning(bool running);
    bool isRunning() const { return m_timer.isActive(); }
    // The owner painted: the next tick may prepare a frame.
    void painted() { m_waitingForPaint = false; }

private:
    void tick();

    QWidget *m_owner;
    std::function<void()> m_frame;
    QTimer m_timer;
    bool m_waitingForPaint = false;
};

} // namespace t3orb::ui
