#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace t3orb::ui {

// Asks for one frame per display refresh while it runs, and never more: the owner's screen's
// refresh rate (60 where the screen does not say). Every running loop of the program ticks from
// one shared timer, so the home screen's background and the lights of its cards change in the
// same turn of the event loop and the window is painted once per refresh, not once for each of
// them. A frame is prepared only once the last one was painted, so a slow paint makes the
// animation skip frames instead of piling them up.
class FrameLoop : public QObject {
    Q_OBJECT
public:
    // `frame` prepares a frame and returns whether it asked `owner` to paint it (a frame where
    // nothing moved asks for none).
    FrameLoop(QWidget *owner, std::function<bool()> frame);
    ~FrameLoop() override;

    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    // The owner painted: the next tick may prepare a frame.
    void painted() { m_waitingForPaint = false; }

    // Frames per second for `widget`: its screen's refresh rate, or 60 where it gives none.
    static qreal refreshRate(const QWidget *widget);
    // How many loops run now, all on the one shared timer.
    static int runningLoops();

private:
    friend class FrameTicker;
    void tick();

    QWidget *m_owner;
    std::function<bool()> m_frame;
    bool m_running = false;
    bool m_waitingForPaint = false;
};

} // namespace t3orb::ui
